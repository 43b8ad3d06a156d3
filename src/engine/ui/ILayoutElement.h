#pragma once

// What a component tells layout groups about the size it would like. A negative value means
// "no opinion"; among several components on one object the highest layoutPriority that has
// an opinion wins. The Calculate calls run children first, horizontal before vertical, so a
// text can wrap to the width its group just gave it before saying how tall it is.
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float minWidth() const { return -1.f; }
    virtual float preferredWidth() const { return -1.f; }
    virtual float flexibleWidth() const { return -1.f; }
    virtual float minHeight() const { return -1.f; }
    virtual float preferredHeight() const { return -1.f; }
    virtual float flexibleHeight() const { return -1.f; }
    virtual int layoutPriority() const { return 0; }
};

// Sets rectangles: layout groups place their children, size fitters size their own object.
// Called parents first, horizontal for the whole tree before vertical.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
    // Size fitters run before groups on the same object.
    virtual bool controlsOwnSize() const { return false; }
};
