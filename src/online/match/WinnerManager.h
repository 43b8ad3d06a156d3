#pragma once

// The victory podium, shown once at the end of a match: in free-for-all the best player in
// his own costume, in team deathmatch the members of the team with more kills under a title
// of victory or defeat for the local player; fireworks go off over it one after another.
// The figures are local objects dressed from the costumes this client knows.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class NetPlayer;
class Text;
class Transform;
class VrelTemplate;

class WinnerManager final : public Behaviour {
public:
    // The figures, filled in order. Each one's child 0 carries the skinned body with four
    // materials, child 1 leads to the head bone (children 2, 0, 0, 1, 0, 1 below it) and
    // child 2 is a name tag whose child 0 is a text.
    std::vector<Ref<Transform>> players;
    Ref<VrelTemplate> vrelTemplate;  // the costume items and textures
    Ref<Text> winnerName;            // the title
    Ref<Text> score;                 // the score line
    int explosionId = 0;             // next firework point
    std::vector<Ref<Transform>> bombPos;  // firework points, in firing order
    int playerC = 0;                 // next free figure

    // By name, 1 s after the podium shows and then every 0.5-1.5 s: one firework, each
    // point once. A point's own particle systems (a firework's sparks) play with it.
    void MakeExplosion();
    // Title, score and figures for the results' winner.
    void ShowWinner(const NetPlayer& player);
    // Dresses and shows the next figure as `player`. A player without an avatar on this
    // client is skipped; with every figure taken, the rest are logged and not shown.
    void SetUpWinner(const NetPlayer& player);

    static void Declare(Declarations<WinnerManager>& d);

protected:
    void OnEnable() override;

private:
    void WearItem(const Transform* group, int id, Transform* head);
};
