#pragma once

// The region label and list on the online menu's object. It labels the connection's region,
// highlights that entry of the list, and half a second after the menu opens moves the
// connection to the European region, so every player of the online menu plays on "eu".

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

class Transform;

class RegionManager final : public Behaviour {
public:
    struct Label {
        const char* label;
        int entry;
    };
    // The label and list entry of a region code: the first row whose code the region
    // contains wins; none gives an empty label and entry 0.
    static Label LabelFor(std::string_view region);

    std::vector<std::string> regions;  // the list's entry labels
    // Child 0 carries the label text; child 1 is the list, whose child i is entry i (an
    // image with a text as its child 0).
    Ref<Transform> dropDown;
    Color unSelectedColor = Color::white;  // read at start from entry 0's image

    void SetLabel();
    void ConnectToEurope();
    void ConnectToRegion(int region);
    void ToggleRegions();

    static void Declare(Declarations<RegionManager>& d);

protected:
    void Start() override;

private:
    Transform* List() const;
    Transform* Entry(int i) const;
};
