#include "content/story/StoryWorld.h"

#include "activities/MissionControl.h"
#include "content/story/StoryCutScene.h"
#include "content/story/StoryDialogues.h"
#include "content/story/StoryFinale.h"
#include "content/story/StoryGiver.h"
#include "content/story/StoryJailScene.h"
#include "content/story/StoryRace.h"
#include "content/story/StorySites.h"
#include "content/world/WorldAnchors.h"
#include "director/MyPlayerPrefs.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Renderer.h"

namespace StoryWorld {

Vector3 GiverSpot() {
    // The giver's anchor stands on a sidewalk's height; here he stands on the apron.
    const Transform* anchor = WorldAnchors::Find("Mission Givers/Mission Giver 0");
    const Vector3 at = anchor ? anchor->position() : Vector3(-5.f, 1.15f, -651.f);
    return {at.x, 0.02f, at.z};
}

MissionControl* Build() {
    const Vector3 giverAt = GiverSpot();
    StoryGiver::Yard yard = StoryGiver::BuildYard(giverAt);
    StorySites::Pickups pickups = StorySites::BuildPickups();
    GameObject* gang = StorySites::BuildGangYard();
    StorySites::Jail jail = StorySites::BuildJail();
    StorySites::RichiesHouse richie = StorySites::BuildRichiesHouse();
    StoryFinale::DressHouse();
    GameObject* introTrigger = StorySites::BuildIntroTrigger(WorldAnchors::FirstStandingPoint());
    // Past the intro on a saved game: the director destroys the trigger at its Awake, but that
    // only takes effect at the frame's end, after the body standing in it has set it off.
    if (PlayerPrefs::GetInt(MyPlayerPrefs::Story, 0) > 0) introTrigger->SetActive(false);
    GameObject* intro = StoryCutScene::BuildIntro(giverAt, StoryGiver::kGiverYaw);

    // The giver: wired before his Awake takes the devices' start positions, then held
    // hidden until the intro has run (the director shows him at once on a saved game).
    Mission* giver = yard.giver->AddComponent<Mission>([&](Mission& m) {
        m.TalkerAnim = yard.body->GetComponent<Animator>();
        m.missionMoney = 3000;
        m.camtarget = yard.camtarget;
        m.AllDialogues = StoryDialogues::Conversations();
        m.carMission = yard.carMission;
        m.objectCollectMission = pickups.parts;
        m.batteryCollectMission = pickups.battery;
        m.gangMission1 = gang;
        m.jailNumber = jail.number;
        for (Transform* d : pickups.devices) m.devices.push_back(d);
    });
    yard.giver->SetActive(false);
    const StoryRace::Race race = StoryRace::Build(giver);  // lists itself in the giver's races

    // The director last: its Awake reads the saves and removes what a finished story no
    // longer needs.
    GameObject* director = GameObject::Create(kDirectorName);
    return director->AddComponent<MissionControl>([&](MissionControl& c) {
        c.missions = {giver};
        c.CutScene1 = intro;
        c.CutScene2 = StoryJailScene::Build();
        c.CutScene3 = StoryFinale::Build(richie.door);
        c.cutSceneTrigger = introTrigger;
        c.kirilPs = yard.grillSmoke;
        c.prisonMike = jail.mike;
        c.jailDoor = jail.door;
        c.policeDepLights = jail.alarms;
        c.slavMusic = yard.music;
        c.RichieDoor = richie.door;
        c.missionGoals = StoryDialogues::Goals();
        if (Transform* spot = WorldAnchors::Find("Kiril Car Location")) c.kirilCarLocation = spot;
        c.richieHouseTrigger = richie.trigger->transform();
        c.checkPointGate = race.gate;
        c.spinner = race.spinner;
    });
}

}  // namespace StoryWorld
