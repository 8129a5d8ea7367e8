/*
 * Drives whole conversion runs of the column tools and checks what a user would find afterwards. A
 * test writes input files below the folder of a RunEnv, queues the answers to the option, file and
 * typed questions, sets the field kinds, and calls convert_files. It then compares the files left
 * on disk, the settings, the log, the view's lines and the prompts. Typed answers form one queue
 * used up in order, so a question added or moved in the converter shifts the answers after it. Two
 * tests go round the run and check the skip answer and the saved options directly.
 */
#include "run_fixture.h"

#include "programs/columntools/engine/mag88t_fields.h"

#include "formats/mgd77t/m77t_records.h"
#include "formats/mgd77t/m77t_tables.h"
#include "foundation/records.h"
#include "foundation/strings.h"

#include <gtest/gtest.h>

namespace marvik::columntools::test {

namespace {

// Answers for the three choose-one questions: delimited input, the survey
// id source and the line id source (option indexes).
void choose(RunEnv& env, int format, int survid, int lineid) { env.dialogs.optionAnswers = {format, survid, lineid}; }

// Columns in the order of magKinds: latitude, longitude, total field and a time of day, 12:00:00.
// There is no date column, so a run on this line has to ask for a date.
const char* const magLine = "45.5,-70.25,50000.5,120000";
// Matched to the fields of magLine by position; change the two together.
const std::vector<int> magKinds = {mkLAT, mkLON, mkMAG_TOTOBS, mkTIME_HHMMSS};

// Several files chosen at once reach the converter as one string, with a newline between the paths
// and none before the first or after the last.
std::string join_files(std::initializer_list<std::string> files)
{
    std::string s;
    for (const auto& f : files) s += (s.empty() ? "" : "\n") + f;
    return s;
}

// The data lines of a converted file, without its title line. Every line
// carries all the columns of the title (other tools read absent trailing
// columns as zeros); the expectations below leave the empty ones out.
std::vector<std::string> records(const std::vector<std::string>& lines)
{
    std::vector<std::string> out;
    // Without this, front() below would be called on an empty vector when the output has no lines
    // at all.
    if (lines.empty()) return out;
    // Counts separators, which is one less than the number of columns; a data line is complete
    // when it has the same count.
    const auto columns = std::count(lines.front().begin(), lines.front().end(), '\t');
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::string s = lines[i];
        // EXPECT and not ASSERT, because the fatal gtest macros return without a value and so
        // cannot stand in a function that returns one. The count is taken before the trailing tabs
        // are stripped.
        EXPECT_EQ(std::count(s.begin(), s.end(), '\t'), columns) << s;
        while (!s.empty() && s.back() == '\t') s.pop_back();
        out.push_back(s);
    }
    return out;
}

}  // namespace

// Follows survey AB12 through two files and then a second run. The id comes from the folder ab12
// in capitals, while the output and log keep the folder's own spelling in their names.
TEST(ColumnRun, FilesOfOneFolderMakeOneSurveyNamedAfterIt)
{
    RunEnv env(OutputKind::Mag88t);
    const std::string f1 = env.data("proj/surveys/ab12/f1.txt", std::string(magLine) + "\r\n");
    const std::string f2 = env.data("proj/surveys/ab12/f2.txt", "45.6,-70.5,50001,000010\r\n");
    choose(env, 0, 0, 5);
    env.prompts.fileAnswers = {join_files({f1, f2})};
    // Skip answer and no-value text are asked once for the run; then each of the two files takes a
    // date and one more answer, left empty here. Hence 2 + 2 x 2 = 6 answers.
    env.prompts.queryAnswers = {"0", "", "20140214", "", "20140215", ""};
    env.dialogs.kinds = magKinds;
    env.conv.convert_files();

    // Survey from the folder: the output root is the folder's grandparent.
    EXPECT_EQ(env.settings.assimPath, env.dir.file("proj/"));
    // The new root must also reach the stored settings, not just the ones in memory.
    EXPECT_EQ(env.ini("ASSIM"), env.dir.file("proj/"));
    // The list is in byte order, where capitals come before small letters, so Mag88t stands ahead
    // of surveys.
    EXPECT_EQ(env.files(), (std::vector<std::string>{"proj/Mag88t/ab12.log", "proj/Mag88t/ab12.m88t",
                                                     "proj/surveys/ab12/f1.txt", "proj/surveys/ab12/f2.txt"}));
    const std::vector<std::string> out = env.lines("proj/Mag88t/ab12.m88t");
    EXPECT_EQ(out.front(), m88t_title_line());
    // Different dates for the two files show that the second answer does not spill over onto the
    // first file's records. The time 000010 keeps its leading zeros, so it is carried as text and
    // not as the number 10.
    EXPECT_EQ(records(out), (std::vector<std::string>{"AB12\t20140214\t120000\t45.5\t-70.25\t\t\t\t\t\t\t\t\t50000.5",
                                                      "AB12\t20140215\t000010\t45.6\t-70.5\t\t\t\t\t\t\t\t\t50001"}));
    const std::vector<std::string> log = env.lines("proj/Mag88t/ab12.log");
    ASSERT_EQ(log.size(), 6u);
    EXPECT_EQ(log[0], "AB12 Assimilation Log File");
    EXPECT_NE(log[1].find(" Magrelo  Survey Id: AB12"), std::string::npos);
    EXPECT_EQ(log[2], "AB12: Input file Converted to MAG88T.");
    EXPECT_EQ(log[3], "");
    EXPECT_EQ(env.view.lines, (std::vector<std::string>{"AB12: " + f1 + " Done.", "AB12: " + f2 + " Done.",
                                                        "2 Aeromag input files translated to MAG88T for AB12",
                                                        "Output: " + env.dir.file("proj/Mag88t/ab12.m88t") +
                                                            "  Log: " + env.dir.file("proj/Mag88t/ab12.log")}));
    EXPECT_FALSE(env.view.busy);
    // The questions as the user sees them.
    EXPECT_EQ(env.dialogs.notes,
              (std::vector<std::string>{"Choose Input Format Type", "Survey Id", "Line/Track/Segment Id"}));
    EXPECT_EQ(env.dialogs.offered[2].back(), "No Line/Track/Segment Ids in Format");
    EXPECT_EQ(env.prompts.fileRequests.at(0).caption, "Open Delimited File(s) to format to MAG88T File(s)");
    EXPECT_EQ(env.prompts.messages.at(0).caption, "ReFormat to MAG88T: Skip Records?");
    EXPECT_EQ(env.prompts.messages.at(2).text, "Date not in data records for AB12\r\nEnter the Start Date for AB12 as "
                                               "YYYYMMDD\r\n");

    // A second run appends to the log after two empty lines.
    choose(env, 0, 0, 5);
    // One file this time, so four typed answers are enough. The field kinds set for the first run
    // are still in place.
    env.prompts.fileAnswers = {f1};
    env.prompts.queryAnswers = {"0", "", "20140214", ""};
    env.conv.convert_files();
    const std::vector<std::string> again = env.lines("proj/Mag88t/ab12.log");
    // The 6 lines of the first run, 2 empty ones and 3 new ones make 11. The run line that was at
    // index 1 is now at index 8, straight after the empty lines, so the title line is not written
    // again.
    ASSERT_EQ(again.size(), 11u);
    EXPECT_EQ(again[6], "");
    EXPECT_EQ(again[7], "");
    EXPECT_NE(again[8].find(" Magrelo  Survey Id: AB12"), std::string::npos);
    // Unlike the log, the output is replaced: one record from f1, not the two earlier ones plus a
    // third.
    EXPECT_EQ(records(env.lines("proj/Mag88t/ab12.m88t")).size(), 1u);
}

// A start date typed with dashes is asked again like one out of range,
// instead of ending the run; the end of the run names the output and log.
TEST(ColumnRun, GraveloStartDateThatIsNoNumberIsAskedAgain)
{
    RunEnv env(OutputKind::Mgd77t);
    const std::string f1 = env.data("proj/surveys/ab12/f1.txt", "45.5\t-70.25\t120000\r\n");
    choose(env, 0, 0, 5);
    env.prompts.fileAnswers = {join_files({f1})};
    // The third answer is refused and the fourth taken for the same question. MGD77T asks for
    // nothing after the date, where MAG88T has one more question per file.
    env.prompts.queryAnswers = {"0", "", "2023-05-01", "20230501"};
    env.dialogs.kinds = {ifLAT, ifLON, ifTIME_HHMMSS};
    env.conv.convert_files();
    EXPECT_TRUE(env.prompts.said("Bad Date Added. Must be YYYYMMDD format")) << env.prompts.last_text();
    // An empty queue proves that both dates were asked for; a run that stopped at the first would
    // leave 20230501 behind.
    EXPECT_TRUE(env.prompts.queryAnswers.empty());
    // The time loses its seconds on the way to MGD77T: 120000 is written as 1200.
    EXPECT_EQ(records(env.lines("proj/Mgd77/ab12.m77t")),
              (std::vector<std::string>{"AB12\t\t20230501\t1200\t45.5\t-70.25"}));
    // The log of an MGD77T run lies in the output root, proj/, and not beside the output as for
    // MAG88T.
    EXPECT_EQ(env.view.lines,
              (std::vector<std::string>{"AB12: " + f1 + " Done.", "1 Input files translated to MGD77T for AB12",
                                        "Output: " + env.dir.file("proj/Mgd77/ab12.m77t") +
                                            "  Log: " + env.dir.file("proj/ab12.log")}));
}

// With option 1 the survey id is the file name without its extension, so f1.txt and f2.txt become
// surveys F1 and F2 with an output and a log apiece. The root is then the parent of the input
// folder, proj/surveys/, one level lower than when the folder names the survey.
TEST(ColumnRun, FilesNamedSurveysMakeOneOutputEach)
{
    struct Case {
        OutputKind kind;
        std::vector<std::string> expected;
    } cases[] = {
        {OutputKind::Mag88t,
         {"proj/surveys/Mag88t/f1.log", "proj/surveys/Mag88t/f1.m88t", "proj/surveys/Mag88t/f2.log",
          "proj/surveys/Mag88t/f2.m88t", "proj/surveys/ab12/f1.txt", "proj/surveys/ab12/f2.txt"}},
        {OutputKind::Mgd77t,
         {"proj/surveys/Mgd77/f1.m77t", "proj/surveys/Mgd77/f2.m77t", "proj/surveys/ab12/f1.txt",
          "proj/surveys/ab12/f2.txt", "proj/surveys/f1.log", "proj/surveys/f2.log"}},
    };
    for (const Case& c : cases) {
        RunEnv env(c.kind);
        const std::string f1 = env.data("proj/surveys/ab12/f1.txt", "45.5\t-70.25\r\n");
        const std::string f2 = env.data("proj/surveys/ab12/f2.txt", "45.6\t-70.5\r\n");
        choose(env, 0, 1, 1);
        env.prompts.fileAnswers = {join_files({f1, f2})};
        // MAG88T takes two answers per file after the first two, MGD77T one: 2 + 2 x 2 = 6 against
        // 2 + 2 = 4.
        env.prompts.queryAnswers = c.kind == OutputKind::Mag88t
                                       ? std::deque<std::string>{"", "", "20140214", "", "20140214", ""}
                                       : std::deque<std::string>{"", "", "20140214", "20140214"};
        env.dialogs.kinds = c.kind == OutputKind::Mag88t ? std::vector<int>{mkLAT, mkLON}
                                                         : std::vector<int>{ifLAT, ifLON};
        env.conv.convert_files();
        EXPECT_EQ(env.files(), c.expected);
        EXPECT_EQ(env.settings.assimPath, env.dir.file("proj/surveys/"));
        if (c.kind == OutputKind::Mgd77t) {
            const std::vector<std::string> log = env.lines("proj/surveys/f2.log");
            ASSERT_EQ(log.size(), 3u);
            EXPECT_NE(log[1].find(" Gravelo: " + env.dir.file("proj/surveys/Mgd77/f2.m77t") + "  Survey Id: F2"),
                      std::string::npos);
            EXPECT_EQ(log[2], f2 + " input file Done.");
            const std::vector<std::string> out = env.lines("proj/surveys/Mgd77/f2.m77t");
            EXPECT_EQ(out.front(), m77t_title_line());
            // No TIME in a layout without a date column: no DATE either.
            EXPECT_EQ(records(out), (std::vector<std::string>{"F2\t\t\t\t45.6\t-70.5\t\t\t\t\t\t\t\t\t\t\t\t\t"
                                                              "\t\t\t\t\t\t"
                                                              "f2"}));
            // Guards the iterator arithmetic below: with fewer than three lines, end() - 3 would
            // point before the beginning.
            ASSERT_GE(env.view.lines.size(), 3u);
            const std::vector<std::string> end(env.view.lines.end() - 3, env.view.lines.end());
            // The summary counts both files but names the last survey, F2; the output lines then
            // follow in the order the files were converted.
            EXPECT_EQ(end, (std::vector<std::string>{"2 Input files translated to MGD77T for F2",
                                                     "Output: " + env.dir.file("proj/surveys/Mgd77/f1.m77t") +
                                                         "  Log: " + env.dir.file("proj/surveys/f1.log"),
                                                     "Output: " + env.dir.file("proj/surveys/Mgd77/f2.m77t") +
                                                         "  Log: " + env.dir.file("proj/surveys/f2.log")}));
        } else {
            // The last field is the line id, also taken from the file name. It stays f1 in small
            // letters, while the survey id is turned into F1. The typed date is written here
            // although the layout has no time.
            EXPECT_EQ(records(env.lines("proj/surveys/Mag88t/f1.m88t")),
                      (std::vector<std::string>{"F1\t20140214\t\t45.5\t-70.25\t\t\t\t\tf1"}));
        }
    }
}

// Files named after their surveys whose output (or log) would be one of
// the chosen files themselves: by name in any letter case, by a symbolic or
// a hard link. The run stops before that output is made; the input is as it
// was.
TEST(ColumnRun, AnOutputOrLogThatIsAnInputIsRefused)
{
    namespace fs = std::filesystem;
    const std::string text = "45.5\t-70.25\r\n";
    // Each input path is picked so that the run's own naming leads back to it. For
    // proj/Mgd77/f1.m77t the root is proj/ and the id f1, which gives proj/Mgd77/f1.m77t again. In
    // the last case the output f1.m88t would be free, but its log is the input.
    struct Case {
        OutputKind kind;
        std::string input;   // the file chosen
        std::string target;  // what it is a link to, when it is one
        bool hardLink;
    } cases[] = {
        {OutputKind::Mgd77t, "proj/Mgd77/f1.m77t", "", false},
        {OutputKind::Mgd77t, "proj/Mgd77/f1.m77t", "proj/raw/f1.txt", false},
        {OutputKind::Mgd77t, "proj/Mgd77/f1.m77t", "proj/raw/f1.txt", true},
        {OutputKind::Mag88t, "proj/Mag88t/f1.m88t", "", false},
        {OutputKind::Mag88t, "proj/Mag88t/f1.log", "", false},  // the log beside the output
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input + (c.target.empty() ? "" : (c.hardLink ? " hard link to " : " link to ") + c.target));
        RunEnv env(c.kind);
        std::string input;
        if (c.target.empty()) {
            input = env.data(c.input, text);
        } else {
            // The real file lies in proj/raw and the chosen path merely leads to it, so comparing
            // path texts alone would miss the clash.
            const std::string target = env.data(c.target, text);
            input = env.dir.file(c.input);
            // Creating a link does not make the folder it goes into.
            fs::create_directories(fs::path(input).parent_path());
            if (c.hardLink) fs::create_hard_link(target, input);
            else
                fs::create_symlink(target, input);
        }
        // Taken after the links are made, so that the comparison after the run shows a new output
        // or log and nothing else.
        const std::vector<std::string> before = env.files();
        choose(env, 0, 1, 1);
        env.prompts.fileAnswers = {input};
        env.prompts.queryAnswers = {"", "", "20140214", ""};
        env.dialogs.kinds = c.kind == OutputKind::Mag88t ? std::vector<int>{mkLAT, mkLON}
                                                         : std::vector<int>{ifLAT, ifLON};
        env.conv.convert_files();
        ASSERT_FALSE(env.prompts.messages.empty());
        EXPECT_EQ(env.prompts.messages.back().kind, MsgKind::Error);
        EXPECT_NE(env.prompts.last_text().find("STOP! Output file is one of the input files: "), std::string::npos)
            << env.prompts.last_text();
        EXPECT_EQ(env.lines(c.input), std::vector<std::string>{"45.5\t-70.25"});
        EXPECT_EQ(env.files(), before);
        if (!c.target.empty()) {
            // Writing a new file and renaming it over the path would turn a symbolic link into a
            // plain file with the contents still looking right; this check catches that.
            EXPECT_EQ(fs::is_symlink(input), !c.hardLink);
        }
    }
}

// Walks through the questions by number. Those before cancelAt get their answers and the queues
// then run dry, which stands for the cancel; the field dialog has its own switch, fieldsOk.
TEST(ColumnRun, CancelAtAnyQuestionEndsQuietlyAndWritesNothing)
{
    // The questions in their order; each case cancels one of them.
    enum Step { Format, Survid, Lineid, Files, SurveyName, Skip, NoValue, Fields, Date, Jday, SecondDate };
    for (int cancelAt = Format; cancelAt <= SecondDate; ++cancelAt) {
        RunEnv env(OutputKind::Mag88t);
        const std::string f1 = env.data("proj/surveys/ab12/f1.txt", std::string(magLine) + "\r\n");
        const std::string f2 = env.data("proj/surveys/ab12/f2.txt", std::string(magLine) + "\r\n");
        // Survey id asked once for all files, so all records go to one output.
        std::deque<int> options = {0, 3, 5};
        // The first three steps are the option questions, so cancelAt is also the number of
        // options answered: 0 for Format, 2 for Lineid, and all 3 from Files on.
        env.dialogs.optionAnswers.assign(options.begin(), options.begin() + std::min(cancelAt, 3));
        if (cancelAt > Files) env.prompts.fileAnswers = {join_files({f1, f2})};
        const std::vector<std::string> queries = {"ab12", "0", "", "20140214", "", "20140214"};
        // How many typed answers come before the step at which the run is cancelled. Fields and
        // Date both have 3, since the field dialog takes none from this queue. Keep the table in
        // step with the enum when a question is added.
        const std::size_t asked[] = {0, 0, 0, 0, 0, 1, 2, 3, 3, 4, 5};
        env.prompts.queryAnswers.assign(queries.begin(), queries.begin() + static_cast<long>(asked[cancelAt]));
        env.dialogs.fieldsOk = cancelAt != Fields;
        env.dialogs.kinds = magKinds;
        env.conv.convert_files();
        // A cancel after the first file leaves the log entry of the run that
        // began, but no output.
        std::vector<std::string> left = {"proj/surveys/ab12/f1.txt", "proj/surveys/ab12/f2.txt"};
        // Put at the front because Mag88t sorts before ab12 in the list of files.
        if (cancelAt == SecondDate) left.insert(left.begin(), "proj/surveys/Mag88t/ab12.log");
        EXPECT_EQ(env.files(), left) << "cancel at " << cancelAt;
        // No error box; only a cancel after records were converted says so.
        for (const auto& m : env.prompts.messages) EXPECT_NE(m.kind, MsgKind::Error) << m.text;
        if (cancelAt == SecondDate) EXPECT_EQ(env.view.lines.back(), "Conversion cancelled; nothing written for AB12");
        else
            EXPECT_TRUE(env.view.lines.empty()) << "cancel at " << cancelAt << ": " << env.view.lines.front();
        EXPECT_FALSE(env.view.busy);
    }
}

TEST(ColumnRun, AFailureNamesTheRecordAndLeavesTheEarlierOutput)
{
    struct Case {
        OutputKind kind;
        const char* line;
        std::string messageLine;  // after the file name
        std::string box;
    } cases[] = {
        {OutputKind::Mag88t, "4x,-70.25,50000,120000",
         " AB12 L7 ERROR: '4x' is not a valid floating point value  At Record Num=3",
         " AB12 L7\r\n ERROR: '4x' is not a valid floating point value\r\nLatitude Decimal Deg At Record Num=3"},
        {OutputKind::Mgd77t, "4x,-70.25,50000,120000",
         "ab12 L7 ERROR: '4x' is not a valid floating point value  At Record Num=3",
         "AB12 L7 ERROR: '4x' is not a valid floating point value\r\nAt Record Num=3"},
    };
    for (const Case& c : cases) {
        const bool mag = c.kind == OutputKind::Mag88t;
        RunEnv env(c.kind);
        const std::string f1 = env.data("proj/surveys/ab12/f1.txt",
                                        std::string("header\r\n") + magLine + "\r\n" + c.line + "\r\n");
        const std::string earlier = mag ? "proj/Mag88t/ab12.m88t" : "proj/Mgd77/ab12.m77t";
        // An output from before, at the very path this run would write. It must survive, although
        // a good record was converted ahead of the bad one.
        env.data(earlier, "earlier\r\n");
        choose(env, 0, 0, 3);
        env.prompts.fileAnswers = {f1};
        // Line id option 3 asks for the id, so L7 comes first; the 1 after it skips the header
        // line.
        env.prompts.queryAnswers = {"L7", "1", "", "20140214", ""};
        env.dialogs.kinds = mag ? magKinds : std::vector<int>{ifLAT, ifLON, ifMAG_TOT, ifTIME_HHMMSS};
        env.conv.convert_files();
        const std::string outPath = env.dir.file(earlier);
        EXPECT_EQ(env.lines(earlier), (std::vector<std::string>{"earlier"}));
        ASSERT_EQ(env.view.lines.size(), 2u);
        EXPECT_EQ(env.view.lines[0], (mag ? f1 : std::string()) + c.messageLine);
        EXPECT_EQ(env.view.lines[1], "Output not written: " + outPath);
        EXPECT_EQ(env.prompts.last_text(), (mag ? f1 : std::string()) + c.box);
        EXPECT_EQ(env.prompts.messages.back().kind, MsgKind::Error);
        // No temporary file stays behind.
        for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(outPath).parent_path()))
            EXPECT_NE(e.path().filename().string()[0], '.') << e.path();
    }
}

TEST(ColumnRun, AnswersSetTheLayoutAndAreOfferedAgain)
{
    RunEnv env(OutputKind::Mgd77t);
    const std::string f1 = env.data("p/s/ab12/f1.txt", "two\r\nheader lines\r\n1,2\t45.5\t-70.25\t9999\t20140214\r\n");
    choose(env, 0, 2, 5);
    env.prompts.fileAnswers = {f1};
    // Two header lines to skip, and a no-value text with quotes and outer spaces. No date is
    // queued because the layout has a date column.
    env.prompts.queryAnswers = {"2", " \"9999\" "};
    env.dialogs.kinds = {ifSKIP_FIELD, ifLAT, ifLON, ifMAG_TOT, ifDATE_YYYYMMDD};
    env.conv.convert_files();
    // The survey id comes from the field chosen as such; there is none here.
    EXPECT_EQ(env.view.lines.at(0), "  ERROR: Survey-Id not accessed in file:" + f1 + "  At Record Num=0");

    // A file with both TABs and commas is TAB-delimited; the quoted no-value
    // text matched a whole field.
    const std::string f2 = env.data("p/s/ab12/cd34.txt", "two\r\nheader lines\r\n1,2\tcd34\t45.5\t9999\t20140214\r\n");
    choose(env, 0, 2, 5);
    env.prompts.fileAnswers = {f2};
    // Accepts what the boxes offer, so this run works with the 2 and the "9999" typed in the run
    // before.
    env.prompts.queryAnswers = {RecordingPrompts::keepDefault, RecordingPrompts::keepDefault};
    env.dialogs.kinds = {ifSKIP_FIELD, ifSURVEY_ID, ifLAT, ifMAG_TOT, ifDATE_YYYYMMDD};
    env.conv.convert_files();
    // Three entries per run. The first has nothing to offer for format and survey id but already
    // suggests 5 for the line id; the second offers the answers given before: 0, 2, 5.
    EXPECT_EQ(env.dialogs.preselects, (std::vector<int>{-1, -1, 5, 0, 2, 5}));
    EXPECT_EQ(env.prompts.queryDefaults.at(2), "2");
    EXPECT_EQ(env.prompts.queryDefaults.at(3), "\"9999\"");
    EXPECT_EQ(env.conv.layout().delimiter, layout::Delimiter::Tab);
    // The magnetic value 9999 equals the no-value text and is left empty, so nothing follows the
    // latitude. Had the line been cut at commas, the 1,2 in front would have shifted the fields.
    EXPECT_EQ(records(env.lines("p/s/Mgd77/cd34.m77t")), (std::vector<std::string>{"CD34\t\t20140214\t\t45.5"}));
    EXPECT_EQ(env.conv.layout().options.lineidFieldType, 0);
}

// A whole number sets the lines to skip; other text gives its first character as the comment mark,
// so 12abc yields 1. Empty and negative answers clear both.
TEST(ColumnRun, SkipAnswers)
{
    struct Case {
        const char* answer;
        int lines;
        const char* comment;
    } cases[] = {
        {"3", 3, ""}, {"#", 0, "#"}, {"12abc", 0, "1"}, {"", 0, ""}, {" -2 ", 0, ""}, {"!rem", 0, "!"},
    };
    for (const Case& c : cases) {
        layout::LayoutOptions o;
        // Start values that no case expects, so an answer that left either field untouched would
        // show up.
        o.skipLines = 9;
        o.commentChar = "%";
        apply_skip_answer(o, c.answer);
        EXPECT_EQ(o.skipLines, c.lines) << c.answer;
        EXPECT_EQ(o.commentChar, c.comment) << c.answer;
    }
    layout::LayoutOptions o;
    o.skipLines = 4;
    // The count is offered as long as there is no comment mark; once there is one it wins, even
    // with the count still at 4.
    EXPECT_EQ(skip_answer_default(o), "4");
    o.commentChar = "#";
    EXPECT_EQ(skip_answer_default(o), "#");
}

TEST(ColumnRun, FixedColumnsAreCutByTheirRanges)
{
    RunEnv env(OutputKind::Mag88t);
    const std::string f1 = env.data("p/s/ab12/f1.txt", "  45.500  -70.250 50000.5\r\n");
    choose(env, 1, 1, 5);
    env.prompts.fileAnswers = {f1};
    env.prompts.queryAnswers = {"", "", "", ""};
    env.dialogs.kinds = {mkLAT, mkLON, mkMAG_TOTOBS};
    // Column numbers start at 1 and include both ends: 1-8 cuts "  45.500", 9-17 "  -70.250" and
    // 18-25 " 50000.5". Spaces around a range are allowed.
    env.dialogs.ranges = {" 1-8 ", "9-17", "18-25"};
    env.conv.convert_files();
    EXPECT_TRUE(env.dialogs.rangesShown);
    EXPECT_EQ(env.prompts.fileRequests.at(0).caption, "Open Fixed Columns File(s) to format to MAG88T File(s)");
    // The empty date answer is accepted here and leaves the date column empty, next to the empty
    // time.
    EXPECT_EQ(records(env.lines("p/s/Mag88t/f1.m88t")),
              (std::vector<std::string>{"F1\t\t\t45.5\t-70.25\t\t\t\t\t\t\t\t\t50000.5"}));

    // A range without a dash stops the run before any file is written.
    choose(env, 1, 1, 5);
    env.prompts.fileAnswers = {f1};
    env.prompts.queryAnswers = {"", ""};
    env.dialogs.ranges = {"1-8", "12", "18-25"};
    env.conv.convert_files();
    // The first line is already the error, not the Done line of the run before, so the view's list
    // starts anew with a run.
    EXPECT_NE(env.view.lines.at(0).find("ERROR: Missing dash in Field Column Numbers (start-end)"), std::string::npos);
}

}  // namespace marvik::columntools::test

namespace marvik::columntools::test {

// A point anywhere in the chosen path counts, also in a folder name: data.old/layout gets no
// extension, while data/layout becomes data/layout.opt88t.
TEST(ColumnRun, SavedOptionsGetTheirExtensionOnlyWhenThePathHasNoPoint)
{
    struct Case {
        const char* chosen;
        const char* written;
    } cases[] = {
        {"data.old/layout", "data.old/layout"},
        {"data/layout", "data/layout.opt88t"},
        {"data/layout.txt", "data/layout.txt"},
    };
    for (const Case& c : cases) {
        RunEnv env(OutputKind::Mag88t);
        std::filesystem::create_directories((env.dir.path() / c.chosen).parent_path());
        layout::LayoutOptions& o = env.conv.layout().options;
        o.inputFormat = layout::delimitedInput;
        o.survidFieldType = idFileName;
        o.lineidFieldType = 6;
        // Kinds, names and columns are parallel lists with one entry per field. The columns are
        // empty because delimited input has no ranges, which is why LAT= and LON= are saved
        // without a value.
        o.fieldKinds = {mkLAT, mkLON};
        o.fieldNames = {"Latitude Decimal Deg", "Longitude Decimal Deg"};
        o.columns = {"", ""};
        env.prompts.fileAnswers = {env.dir.file(c.chosen)};
        EXPECT_TRUE(env.conv.save_options());
        EXPECT_EQ(env.lines(c.written),
                  (std::vector<std::string>{"inputFormat=1", "survid_Ftype=2", "lineid_Ftype=6", "numToSkip=0",
                                            "charToSkip=", "noValueStr=", "numFormatFields=2", "LAT=", "LON="}))
            << c.chosen;
    }
}

}  // namespace marvik::columntools::test

namespace marvik::columntools::test {

// An id of spaces alone counts as blank. The error box tells this refusal from a cancel, which
// ends without one.
TEST(ColumnRun, ABlankSurveyIdIsRefusedBeforeAnyFileIsMade)
{
    for (OutputKind kind : {OutputKind::Mag88t, OutputKind::Mgd77t}) {
        RunEnv env(kind);
        const std::string f1 = env.data("p/s/ab12/f1.txt", "45.5,-70.25\r\n");
        choose(env, 0, 3, 0);  // survey id asked once for all files
        env.prompts.fileAnswers = {f1};
        env.prompts.queryAnswers = {"  "};
        env.conv.convert_files();
        EXPECT_EQ(env.files(), (std::vector<std::string>{"p/s/ab12/f1.txt"}));
        EXPECT_EQ(env.prompts.messages.back().kind, MsgKind::Error);
        EXPECT_TRUE(env.prompts.said("ERROR: Bad or Blank Survey Id"));
    }
}

}  // namespace marvik::columntools::test
