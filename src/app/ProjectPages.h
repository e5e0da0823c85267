// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace jv {

// The addresses of the project's own web pages and support mail, as the build was configured
// with them (CMake cache entries JV_SUPPORT_PAGE, JV_FORUM_PAGE, JV_VIDEO_PAGE, JV_REVIEW_PAGE,
// JV_WEBSITE and JV_SUPPORT_ADDRESS). A build without one leaves it empty, and every item that
// would open it is hidden: the program never points the user at a page that does not exist.
namespace ProjectPages {

QString support();
QString forum();
QString videos();
QString review();
QString website();
// A mail address (no "mailto:").
QString supportAddress();

} // namespace ProjectPages

} // namespace jv
