/*
 * Turns what was typed or picked in the criteria dialogs into values for the search, and back into
 * fields when a dialog opens. The date and year checks return a message that is empty on success,
 * and write their results only then. A full range is passed on as -1 for both ends and an "All"
 * row as an empty list, the forms in which the criteria code understands no restriction.
 */
#include "programs/quarion/engine/criteria_dialogs_state.h"

#include "foundation/numtext.h"
#include "foundation/records.h"
#include "foundation/strings.h"

#include <stdexcept>

namespace marvik::quarion {

namespace {

int number(const std::string& text)
{
    std::int32_t v = 0;
    // The exception's text is meant for the user: the date and year checks catch it and return it
    // as their message.
    if (!parse_int(trim(text), v)) throw std::invalid_argument("'" + trim(text) + "' is not a valid integer value");
    return v;
}

}  // namespace

std::string date_dialog_ok(const std::string (&start)[3], const std::string (&end)[3], int today, int& from, int& to)
{
    try {
        const int sy = number(start[0]), sm = number(start[1]), sd = number(start[2]);
        const int ey = number(end[0]), em = number(end[1]), ed = number(end[2]);
        // Month and day are checked before they are packed, because an oversized part would run
        // into the next one: month 1 with day 150 gives the same number as month 2 with day 50.
        if (sm < 1 || sm > 12) return "Bad Start Month";
        if (em < 1 || em > 12) return "Bad End Month";
        if (sd < 1 || sd > 31) return "Bad Start Day";
        if (ed < 1 || ed > 31) return "Bad End Day";
        // Packed as year, month, day, so that 2004/3/9 becomes 20040309 and comparing numbers
        // compares dates. today must come in the same form.
        const int s = sy * 10000 + sm * 100 + sd, e = ey * 10000 + em * 100 + ed;
        const std::string range = "dates must be between 1978/1/1 and " + std::to_string(today / 10000) + "/" +
                                  std::to_string(today / 100 % 100) + "/" + std::to_string(today % 100);
        if (s < earliestDateAdded || s > today) return range;
        if (e < earliestDateAdded || e > today) return range;
        if (e < s) return "End Date must be greater than or equal to Start Date";
        // The widest possible range restricts nothing, so it is reported as -1 and set_date_range
        // turns the criterion off.
        if (s == earliestDateAdded && e == today) from = to = -1;
        else
            from = s, to = e;
        return {};
    } catch (const std::invalid_argument& err) {
        return err.what();
    }
}

std::string year_dialog_ok(const std::string& start, const std::string& end, int currentYear, int& from, int& to)
{
    try {
        const int s = number(start), e = number(end);
        const std::string range = "years must be between 1850 and " + std::to_string(currentYear);
        if (s < earliestSurveyYear || s > currentYear) return range;
        if (e < earliestSurveyYear || e > currentYear) return range;
        if (e < s) return "End Year must be greater than or equal to Start Year";
        // As with dates, 1850 up to the current year means no restriction.
        if (s == earliestSurveyYear && e == currentYear) from = to = -1;
        else
            from = s, to = e;
        return {};
    } catch (const std::invalid_argument& err) {
        return err.what();
    }
}

std::vector<std::string> survey_ids_from_rows(const std::vector<std::string>& rows)
{
    std::vector<std::string> ids;
    // Blank rows must not get through: an empty fragment would be found in every id.
    for (const std::string& r : rows)
        if (!trim(r).empty()) ids.push_back(r);
    return ids;
}

SourceDialogResult source_dialog_ok(const std::vector<std::string>& marineItems,
                                    const std::vector<bool>& marineSelected,
                                    const std::vector<std::string>& airborneItems,
                                    const std::vector<bool>& airborneSelected)
{
    SourceDialogResult r;
    // Row 0 of each list is the "All" row. A selection shorter than its list counts the rows
    // beyond its end as not selected.
    auto sel = [](const std::vector<bool>& s, std::size_t i) { return i < s.size() && s[i]; };
    if (!sel(marineSelected, 0)) {
        for (std::size_t i = 1; i < marineItems.size(); ++i)
            if (sel(marineSelected, i)) r.marine.push_back(marineItems[i]);
        if (r.marine.empty()) {
            r.question = "Please select Marine Institution(s) or select \"All Institutions\"";
            // The marine question comes first and the airborne list is then not read, so the user
            // is asked about one list at a time.
            return r;
        }
    }
    if (sel(airborneSelected, 0)) return r;
    for (std::size_t i = 1; i < airborneItems.size(); ++i)
        if (sel(airborneSelected, i)) r.airborne.push_back(airborneItems[i]);
    if (r.airborne.empty()) r.question = "Please select Airborne Project(s) or select \"All Projects\"";
    return r;
}

std::array<int, 6> date_dialog_fields(int from, int to, int today)
{
    // One missing end is enough to show the full range. Otherwise the packing is undone: 20040309
    // gives 2004, then 200403 % 100 = 3, then 9.
    if (from == -1 || to == -1) from = earliestDateAdded, to = today;
    return {from / 10000, from / 100 % 100, from % 100, to / 10000, to / 100 % 100, to % 100};
}

std::array<int, 2> year_dialog_fields(int from, int to, int currentYear)
{
    if (from == -1 || to == -1) return {earliestSurveyYear, currentYear};
    return {from, to};
}

std::string survey_ids_overflow_warning(std::size_t count, int rows)
{
    // As many ids as rows still fit; the warning starts with one more.
    if (static_cast<int>(count) <= rows) return {};
    return "Warning! Dialog can hold only " + std::to_string(rows) + " IDs." + CRLF +
           "Saving entries will cause extra IDs to be lost!";
}

}  // namespace marvik::quarion
