#include "app/window_size.h"

#include "game/numbers.h"

#include <algorithm>

namespace {

// The share of the desktop a first window may take, leaving room for panels and borders.
constexpr double firstWindowShare = 0.9;

} // namespace

WindowSize chooseWindowSize(const Settings& settings, WindowSize desktop)
{
    if (settings.width > 0 && settings.height > 0) {
        // A window bigger than the desktop it now opens on (a smaller monitor) is not kept.
        const int width = desktop.width > 0 ? std::min(settings.width, desktop.width) : settings.width;
        const int height = desktop.height > 0 ? std::min(settings.height, desktop.height) : settings.height;
        return {width, height};
    }
    const int across = static_cast<int>(desktop.width * firstWindowShare) / rules::windowWidth;
    const int down = static_cast<int>(desktop.height * firstWindowShare) / rules::windowHeight;
    const int multiple = std::max(1, std::min(across, down));
    return {rules::windowWidth * multiple, rules::windowHeight * multiple};
}
