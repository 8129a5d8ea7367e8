// marvik-probe described-convert: a converter's run without questions, where
// every question the run would ask is answered Cancel.
#include "probe_run.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace marvik::test {

// A pm- file's header is read before the first record; a question there
// (its date missing or out of range) answered Cancel ends the run with a
// message and writes nothing, like a Cancel among the records. The run was
// ended by an exception nothing caught: the probe aborted.
TEST(DescribedConvert, CancelOfAHeaderQuestionEndsTheRunWithItsMessage)
{
    const char* const headers[] = {"flight YR=1995 no day", "flight JDY=10", "YR=1795 JDY=10"};
    for (const char* header : headers) {
        TempDir dir;
        const std::string opt =
            dir.write("x.opt88t",
                      "inputFormat=1\r\nnumToSkip=1\r\nnumFormatFields=3\r\nTIME_HHMMSS=\r\nLAT=\r\nLON=\r\n");
        const std::string data = dir.write("pm-flt7.txt", std::string(header) + "\r\n120000,45.5,-70.5\r\n");
        const ProbeResult r = run_probe({"described-convert", "magrelo", opt, data, dir.file("f7.m88t")});
        EXPECT_EQ(r.status, 1) << header;
        EXPECT_NE(r.err.find("Conversion cancelled; nothing written for F7"), std::string::npos) << header << r.err;
        EXPECT_FALSE(std::filesystem::exists(dir.file("f7.m88t"))) << header;
    }
    // Without a question the header's date dates the records.
    TempDir dir;
    const std::string opt =
        dir.write("x.opt88t", "inputFormat=1\r\nnumToSkip=1\r\nnumFormatFields=3\r\nTIME_HHMMSS=\r\nLAT=\r\nLON=\r\n");
    const std::string data = dir.write("pm-flt7.txt", "flight YR=1995 JDY=365\r\n120000,45.5,-70.5\r\n");
    const ProbeResult r = run_probe({"described-convert", "magrelo", opt, data, dir.file("f7.m88t")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.value("records"), "1");
}

}  // namespace marvik::test
