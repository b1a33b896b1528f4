/*
 * Turns engine callbacks into data a test can check after stepping: each hook appends a string to
 * one shared log, in call order, and contact and controller hooks also keep a copy of their
 * argument. Tests compare folded() for the sequence of events and count() for how often one
 * occurred.
 */
#pragma once
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ControllerHit.h"

#include <string>
#include <vector>

// Records every contact, trigger, controller and particle hook as "<hook>:<other object's name>".
class ContactProbe : public eng::Behaviour {
  public:
    // Holds names as text, so entries stay readable after the other object is destroyed.
    std::vector<std::string> log;
    // Filled by enter, stay and exit alike, so back() may be an exit. Trigger hooks add nothing
    // here.
    std::vector<eng::Collision> collisions;
    std::vector<eng::ControllerHit> controllerHits;

    void onContactEnter(const eng::Collision& c) override { note("enter", c); }
    void onContactStay(const eng::Collision& c) override { note("stay", c); }
    void onContactExit(const eng::Collision& c) override { note("exit", c); }
    void onTriggerEnter(eng::Collider& c) override { log.push_back("tenter:" + c.object().name()); }
    void onTriggerStay(eng::Collider& c) override { log.push_back("tstay:" + c.object().name()); }
    void onTriggerExit(eng::Collider& c) override { log.push_back("texit:" + c.object().name()); }
    void onControllerHit(const eng::ControllerHit& h) override {
        controllerHits.push_back(h);
        log.push_back("chit:" + (h.object ? h.object->name() : std::string("?")));
    }
    void onParticleHit(eng::Object& o) override { log.push_back("particle:" + o.name()); }

    // The log with runs of equal entries folded, e.g. {"enter:A", "stay:A", "exit:A"}.
    std::vector<std::string> folded() const {
        std::vector<std::string> out;
        // Only neighbours fold: a, a, b, a gives a, b, a.
        for (auto& s : log)
            if (out.empty() || out.back() != s) out.push_back(s);
        return out;
    }
    // Counts exact matches in the unfolded log, so repeated stays each count.
    int count(const std::string& s) const {
        int n = 0;
        for (auto& x : log)
            n += x == s;
        return n;
    }

  private:
    void note(const char* what, const eng::Collision& c) {
        collisions.push_back(c);
        log.push_back(std::string(what) + ":" +
                      (c.collider ? c.collider->object().name() : std::string("?")));
    }
};
