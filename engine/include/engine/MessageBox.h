#pragma once
// A modal message box with one OK button. With a window it is SDL's simple message
// box over that window; headless (or when the box cannot be shown) the message is
// written to the log instead, so nothing ever blocks a scripted run.
#include <string>

namespace engine {

void showMessageBox(const std::string& message, const std::string& title);

}  // namespace engine
