#pragma once

class QUrl;

namespace platform {

// The system's own hand-over of an address, one file per system.
bool openWithSystem(const QUrl &url);

} // namespace platform
