/*
 * Two switches translate between the suite's format codes and the shape types, one in each
 * direction. They pair the same fourteen types, so a code that names a type comes back unchanged
 * from the round trip. A new type needs a case in both.
 */
#include "formats/shapefile/shape_types.h"

namespace marvik::shapeio {

std::optional<ShapeType> shape_type_of(TdataFormat f)
{
    switch (f) {
    case dfSHPT_NULL: return ShapeType::Null;
    case dfSHPT_POINT: return ShapeType::Point;
    case dfSHPT_ARC: return ShapeType::Arc;
    case dfSHPT_POLYGON: return ShapeType::Polygon;
    case dfSHPT_MULTIPOINT: return ShapeType::MultiPoint;
    case dfSHPT_POINTZ: return ShapeType::PointZ;
    case dfSHPT_ARCZ: return ShapeType::ArcZ;
    case dfSHPT_POLYGONZ: return ShapeType::PolygonZ;
    case dfSHPT_MULTIPOINTZ: return ShapeType::MultiPointZ;
    case dfSHPT_POINTM: return ShapeType::PointM;
    case dfSHPT_ARCM: return ShapeType::ArcM;
    case dfSHPT_POLYGONM: return ShapeType::PolygonM;
    case dfSHPT_MULTIPOINTM: return ShapeType::MultiPointM;
    case dfSHPT_MULTIPATCH: return ShapeType::MultiPatch;
    // Codes of formats that are no shape type end here, so a caller must test the result before
    // using it.
    default: return std::nullopt;
    }
}

}  // namespace marvik::shapeio

namespace marvik {

TdataFormat shape_type_format(shapeio::ShapeType type)
{
    using shapeio::ShapeType;
    switch (type) {
    case ShapeType::Null: return dfSHPT_NULL;
    case ShapeType::Point: return dfSHPT_POINT;
    case ShapeType::Arc: return dfSHPT_ARC;
    case ShapeType::Polygon: return dfSHPT_POLYGON;
    case ShapeType::MultiPoint: return dfSHPT_MULTIPOINT;
    case ShapeType::PointZ: return dfSHPT_POINTZ;
    case ShapeType::ArcZ: return dfSHPT_ARCZ;
    case ShapeType::PolygonZ: return dfSHPT_POLYGONZ;
    case ShapeType::MultiPointZ: return dfSHPT_MULTIPOINTZ;
    case ShapeType::PointM: return dfSHPT_POINTM;
    case ShapeType::ArcM: return dfSHPT_ARCM;
    case ShapeType::PolygonM: return dfSHPT_POLYGONM;
    case ShapeType::MultiPointM: return dfSHPT_MULTIPOINTM;
    case ShapeType::MultiPatch: return dfSHPT_MULTIPATCH;
    }
    // The enum can hold any int, since the int overload casts a header number unchecked: a 2, say,
    // matches no case and comes here.
    return dfNONE;
}

}  // namespace marvik
