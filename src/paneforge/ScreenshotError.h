#pragma once

namespace paneforge {

// Why a capture gave no image. Only permissionDenied and captureFailure are raised today.
enum class ScreenshotError { permissionDenied, captureFailure, invalidWindow, timeout };

} // namespace paneforge
