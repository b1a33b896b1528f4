#pragma once

namespace eng {

/// How Rigidbody::addForce and friends read their vector.
enum class ForceMode {
    Force,          // newtons, spread over the next step (mass matters)
    Acceleration,   // metres per second squared over the next step (mass ignored)
    Impulse,        // newton seconds, applied at once (mass matters)
    VelocityChange, // metres per second, applied at once (mass ignored)
};

} // namespace eng
