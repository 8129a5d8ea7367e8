// make-carter-tables IN OUTDIR: writes the suite's cartarea.bin and
// cartdata.bin into OUTDIR from Carter's tables in their plain-text form.
#include "formats/carter/carter_source.h"
#include "foundation/textio.h"

#include <iostream>

int main(int argc, char** argv)
{
    using namespace marvik;
    if (argc != 3) {
        std::cerr << "usage: make-carter-tables IN OUTDIR\n";
        return 2;
    }
    std::string text;
    if (!read_file(argv[1], text)) {
        std::cerr << "make-carter-tables: cannot read " << argv[1] << '\n';
        return 1;
    }
    CarterTableFiles files;
    std::string error;
    if (!carter_tables_from_text(text, files, error)) {
        std::cerr << "make-carter-tables: " << argv[1] << ": " << error << '\n';
        return 1;
    }
    if (!write_carter_tables(argv[2], files, error)) {
        std::cerr << "make-carter-tables: " << error << '\n';
        return 1;
    }
    return 0;
}
