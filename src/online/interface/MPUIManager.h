#pragma once

// The heads-up display of the match scene, on the match HUD canvas, reached through
// Instance by the director, the room coordinator and the networked player. This much of it
// keeps the live scoreboard (one row per player, renamed to its player's actor number on
// every ranking pass), the notice line, the message banner, the match status and round
// clock, the ping panel and the way back to the online menu.

#include <map>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Singleton.h"
#include "engine/math/Color.h"

class Animator;
class GameObject;
class RectTransform;
class Text;
class Transform;

class MPUIManager final : public Singleton<MPUIManager> {
public:
    // Texts (content).
    Ref<Text> notifText;        // the notice line (joins and leaves)
    Ref<Text> taskCompleteTxt;  // the message banner
    Ref<Text> rankTxt;          // own rank, from 1
    Ref<Text> scoreTxt;         // own kills
    Ref<Text> roomName;         // the private room's code, written by the local player at his start
    Ref<Text> matchStatusTxt;   // "Waiting for players", "Starting in" and the seconds
    Ref<Text> timerTxt;         // the round clock, m:ss
    Ref<Text> pingtxt;          // the ping, written by the connection client
    // The match statistics panel (its child 3 the team score block), shown when the round
    // starts, and the team switch button, hidden once a countdown starts.
    Ref<GameObject> stats;
    Ref<GameObject> switchBtn;
    // Minimap (content): the picture the markers sit on, and the marker template for other
    // players (it blinks; the copies do not).
    Ref<RectTransform> miniMap;
    Ref<GameObject> enemyLocater;
    // The private room's settings (make public, start); removed in a public room.
    Ref<GameObject> privateMatchSettings;
    int selectedWeapon = 1;  // the weapon bar's slot in hand (a loadout class)
    // Scoreboard (content): rows are copies of `playerScoreBlock` under `scoreBoardContainer`.
    // Row children: 0 background (its child 0 the on-fire mark), 1 name, 3 kills, 4 streak
    // block (its child 0 the number), 6 rank; 2 and 5 are decoration.
    Ref<Transform> scoreBoardContainer;
    Ref<GameObject> playerScoreBlock;
    Ref<GameObject> tapToShow;        // the hint that a tap shows every row
    Ref<RectTransform> scoreboard;    // the panel, found at creation: the container's parent
    Ref<Animator> anim;               // the HUD animator, found at creation
    Color myNameColor{1.f, 0.86f, 0.36f, 1.f};
    Color myTeamColor{0.2f, 0.45f, 0.85f, 0.55f};
    Color enemyTeamColor{0.86f, 0.26f, 0.26f, 0.8f};
    std::vector<Ref<Transform>> scoreBlocks;  // rows in rank order
    std::map<int, bool> playerColors;         // actor number → on the local player's side
    int scoresToShow = 8;
    bool showFullScores = false;

    void AddScoreBlock(const std::string& playerName, int playerScore, int actorNum);
    void UpdateScoreBoard(const std::string& playerName, int playerScore, int index, int actorNum, int killStreak_);
    void RemoveOtherPlayerScoreBlock(const std::string& blockName);
    void SetBlockColor(int blockNum, bool myTeam);
    void ShowNotification(const std::string& msg);
    void ShowMessage(const std::string& msg);
    // The weapon bar's slot `weaponId` (a loadout class) is taken in hand.
    void SelectWeapon(int weaponId);
    // The match clock's phase and time: the waiting and starting seconds in the status
    // text, the round's minutes and seconds in the timer.
    void DisplayRoundTime(double timeLeft);
    // Back to the online menu: the scene load starts first, then the room is left.
    void GoToMenu();

    // The row named `actorNum` (decimal text), or null.
    Transform* FindScoreBlock(const std::string& name) const;

    static void Declare(Declarations<MPUIManager>& d);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    GameObject* MakeRow(int actorNum);
    void TintBackground(Transform& row, int actorNum);
};
