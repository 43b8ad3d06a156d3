/*
 * Supplies the story's spoken and on-screen text as three lists, built afresh and returned by
 * value on each call. Nothing is shared between the functions; what links them is position, since
 * a line's index is the number by which it is looked up. Order therefore matters as much as
 * wording: inserting or removing an entry renumbers those after it.
 */
#include "content/story/StoryDialogues.h"

namespace StoryDialogues {

// The entry count has to agree with kSteps in the header, as the vector takes its size from this
// list alone. Each talk closes the previous task and hands out the next, so moving one breaks the
// sense of its neighbours.
std::vector<Dialogue> Conversations() {
    // Keep the comma after each string: adjacent literals are joined by the language, so a dropped
    // one merges two spoken lines without an error.
    return {
        // 0: meeting Kiril; his car is on the east quay.
        {{"Ah, finally! You are the new guy? You look like the new guy.",
          "I am Kiril. I fix things. Mostly other people's problems.",
          "My car is parked on the east quay, by the red cranes.",
          "Bring it here and park it in the yard, in the glowing box.",
          "Not one scratch! Okay, one scratch. A small one. Go!"}},
        // 1: the race.
        {{"Beautiful parking! My mother could not do better, and she drove a tank.",
          "Now, there is a little street race across town tonight. Well, today.",
          "Win it and I pay you five hundred. Lose it and I tell everybody."}},
        // 2: three parts to collect.
        {{"You won! I had money on the other guy, but okay. I am happy. Mostly.",
          "I am building a little machine. Very legal. Mostly.",
          "I need three parts: one is on the police station's roof,",
          "one at the end of the old pier, and one under the bridge.",
          "Go! The parts will not steal themselves."}},
        // 3: the money.
        {{"Three parts! You are better than my cousin. My cousin is a cat.",
          "Now the machine needs money. Three thousand Vrel Bucks.",
          "Do not look at me like that. Parts are cheap, genius is expensive.",
          "Bring me 3000 and we are in business."}},
        // 4: the battery.
        {{"Thank you for the investment! No refunds.",
          "Last thing: a big battery. It sits out on the breakwater, by the lighthouse.",
          "Careful, it bites. Electrically."}},
        // 5: the gang.
        {{"The machine works! It makes toast. Also it is a radio.",
          "But the boys in the yard across the avenue saw it. Now they want it.",
          "They have a yard, a sofa and very bad manners. Go teach them manners."}},
        // 6: the jail photo.
        {{"You beat the whole gang? I will write a song about you. A short song.",
          "Now the real job. My friend Mike is in jail, at the police headquarters.",
          "Go there and take a photo of his cell number with your phone.",
          "Smile for the camera. No, do not smile. They will notice."}},
        // 7: the taxi rides.
        {{"Cell number, perfect. Mike says hello from behind the bars.",
          "For the big day we need a getaway driver. That is you.",
          "Drive the taxi, three fares in a row. Practise being fast and polite."}},
        // 8: the last talk before the breakout.
        {{"Three fares and zero complaints! You are ready.",
          "Today we get Mike out. My machine will open the jail door.",
          "Or it explodes. Fifty-fifty. I like those odds.",
          "Let's go!"}},
    };
}

// Goal numbers run one ahead of the conversations, because goal 0 comes before the first talk:
// conversation 3 asks for the money and goal 4 repeats it. The sum of 3000 is plain text in both
// places, so change them together. The size must match kGoals.
std::vector<std::string> Goals() {
    return {
        "Meet Kiril at the harbour",                    // 0: before the first visit
        "Deliver Kiril's car to his yard",              // 1
        "Win the street race",                          // 2
        "Collect Kiril's three parts",                  // 3
        "Bring Kiril 3000 Vrel Bucks",                  // 4
        "Fetch the battery from the lighthouse",        // 5
        "Teach the gang some manners",                  // 6
        "Photograph Mike's cell number",                // 7
        "Drive three taxi fares in a row",              // 8
        "Talk to Kiril",                                // 9
        "Lose the cops!",                               // 10
        "Go to Richie's house",                         // 11
        "Story complete! The city is yours",            // 12
    };
}

// Shots pick these by index, and IntroShots uses 0 to 5, with 5 shared by its last two shots.
// IntroCamera::Apply shows an empty line for an index outside the list, so a removed caption
// leaves a blank rather than failing.
std::vector<std::string> IntroCaptions() {
    return {
        "Welcome to the city. Population: too many.",
        "The towers are tall. The rent is taller.",
        "Everybody here has a plan. Most plans are bad.",
        "Down at the harbour, everything is for sale.",
        "Even the things that are not.",
        "And this is Kiril. Kiril always has a plan.",
    };
}

}  // namespace StoryDialogues
