/*
 * Stores the three layer choices before checking them, so a warning leaves them changed but
 * shapeFileType as it was; file type 0 means "Single", higher ones "Multiple".
 */
#include "programs/formelle/engine/layer_options.h"

namespace marvik::formelle {

std::string layer_options_ok(LayerOptions& options, bool data, bool navCov, bool meta, int fileType)
{
    options.layerData = data;
    options.layerNavCov = navCov;
    options.layerMeta = meta;
    if (!data && !navCov) return noLayerWarning;
    if (fileType < 0) return noFileTypeWarning;
    options.shapeFileType = fileType == 0 ? "Single" : "Multiple";
    return {};
}

}  // namespace marvik::formelle
