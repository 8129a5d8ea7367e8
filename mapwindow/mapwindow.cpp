// The base map window grows here; this unit keeps the library non-empty until then.
namespace marvik::mapwindow_detail {
int library_anchor = 0;
}
