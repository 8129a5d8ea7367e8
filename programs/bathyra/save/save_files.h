// The save's file layer lives in the foundation; the sounding plotter uses
// it under its own namespace.
#pragma once

#include "foundation/file_swap.h"

namespace marvik::bathyra {

using marvik::ChangeLog;
using marvik::copy_to_temp;
using marvik::file_exists;
using marvik::same_file;
using marvik::swap_in_with_backup;

}  // namespace marvik::bathyra
