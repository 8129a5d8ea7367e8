// The save's file layer lives in the foundation; the sounding plotter uses
// it under its own namespace.
#pragma once

#include "foundation/file_swap.h"

namespace marvik::bathyra {

using marvik::ChangeLog;
using marvik::copy_to_temp;
using marvik::file_exists;
using marvik::first_free_backup;
using marvik::same_file;

}  // namespace marvik::bathyra
