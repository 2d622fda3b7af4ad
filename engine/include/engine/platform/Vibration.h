#pragma once
// A short buzz of the device, where it has a motor the host can reach (a phone's browser
// through its vibration call). The host sets the handler; without one (the desktop) a
// pulse does nothing. Whether to buzz at all is the game's choice: it follows the sound
// switch.
#include <functional>

namespace engine {

class Vibration {
public:
    using Handler = std::function<void(int milliseconds)>;
    // Replaces the handler; an empty one stops the pulses.
    static void setHandler(Handler handler);
    // One buzz of about that length; lengths of 0 or less are ignored.
    static void pulse(int milliseconds);
};

}  // namespace engine
