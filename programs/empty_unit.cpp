// Stands in for a program library that has no unit of its own yet.
namespace marvik::program_detail {
int empty_unit_anchor = 0;
}
