#pragma once
// Private to platform/: what Qt knows of its screens, cheap to take and
// compare, so the monitors are asked for again only when it changes.
#include <vector>

// Empty without a QGuiApplication.
std::vector<double> QtScreensSignature();
