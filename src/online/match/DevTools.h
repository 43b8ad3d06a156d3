#pragma once

// The developer panel of online test builds: the number of players on the service, and
// buttons that load the match scene at once and close the current room. Its presence marks
// a developer build (the online menu then skips its advert); shipped scenes carry none.

#include "engine/core/Ref.h"
#include "engine/core/Singleton.h"

class Text;

class DevTools final : public Singleton<DevTools> {
public:
    Ref<Text> infoTxt;  // the panel's information line

    void ForceLoad();
    void CloseRoom();

    static void Declare(Declarations<DevTools>& d);

protected:
    void Update() override;
};
