/*
 * Shows an information box over the backend's window and waits for it to be dismissed; without a
 * backend or window the text goes to the log instead, as it does when SDL reports an error.
 */
#include "engine/MessageBox.h"

#include <SDL.h>

#include "engine/Backend.h"
#include "engine/platform/Log.h"

namespace engine {

void showMessageBox(const std::string& message, const std::string& title)
{
    Backend* backend = Backend::current();
    SDL_Window* window = backend ? static_cast<SDL_Window*>(backend->nativeWindow()) : nullptr;
    if (!window) {
        log("MessageBox: %s: %s", title.c_str(), message.c_str());
        return;
    }
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), message.c_str(), window) != 0)
        log("MessageBox: %s: %s (cannot show it: %s)", title.c_str(), message.c_str(), SDL_GetError());
}

}  // namespace engine
