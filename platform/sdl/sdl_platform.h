// SPDX-License-Identifier: GPL-3.0-or-later
// The real backend: one SDL window, SDL's event queue, SDL audio.
#pragma once

#include <memory>

#include "platform/platform.h"

namespace platform {

std::unique_ptr<Platform> createSdlPlatform();

}  // namespace platform
