#pragma once
#include "platform/assets.h"

namespace qs::shell {

// The front end built into this executable (generated at build time).
const platform::AssetTable& embedded_assets();

}  // namespace qs::shell
