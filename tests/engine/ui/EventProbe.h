/*
 * Records UI events as text so that a test can check both which events arrived and in what order.
 * Each handler turns its event into one line and appends it to the probe's own EventLog, and a
 * test then counts exact lines or compares the whole list. Nothing here clears a log, so counts
 * run from the moment the probe was made.
 */
#pragma once

// Behaviours that note the UI events they receive as "Kind:pointerId" lines. PressProbe hears
// presses and hovering; DragProbe hears drags (so an object with one can be dragged).

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/PointerEventData.h"

class EventLog {
public:
    std::vector<std::string> lines;
    void Note(const char* kind, const PointerEventData& e) {
        lines.push_back(std::string(kind) + ":" + std::to_string(e.pointerId));
    }
    int Count(const std::string& line) const {
        int n = 0;
        // The whole line must match, so "Up:1" does not count "Up:10". Each match adds 1 because
        // the comparison's bool converts to int.
        for (const auto& l : lines) n += l == line;
        return n;
    }
};

class PressProbe : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerClickHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    EventLog log;
    int lastClickCount = 0;
    void OnPointerDown(PointerEventData& e) override {
        log.Note("Down", e);
        // Taken at the press, so it holds the count of the latest press even when no click
        // follows.
        lastClickCount = e.clickCount;
    }
    void OnPointerUp(PointerEventData& e) override { log.Note("Up", e); }
    void OnPointerClick(PointerEventData& e) override { log.Note("Click", e); }
    void OnPointerEnter(PointerEventData& e) override { log.Note("Enter", e); }
    void OnPointerExit(PointerEventData& e) override { log.Note("Exit", e); }
};

class DragProbe : public Behaviour,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IEndDragHandler {
public:
    EventLog log;
    void OnBeginDrag(PointerEventData& e) override { log.Note("BeginDrag", e); }
    void OnDrag(PointerEventData& e) override { log.Note("Drag", e); }
    void OnEndDrag(PointerEventData& e) override { log.Note("EndDrag", e); }
};
