#include "programs/bathyra/engine/id_list.h"

#include "foundation/strings.h"

#include <algorithm>

namespace marvik::bathyra {

bool CaseInsensitiveLess::operator()(const std::string& a, const std::string& b) const
{
    // The order of the lower-case texts, without making them: the list is
    // searched at every change of identifier while a file is read.
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(ascii_lower(a[i])), y = static_cast<unsigned char>(ascii_lower(b[i]));
        if (x != y) return x < y;
    }
    return a.size() < b.size();
}

IdPositions::IdPositions() : slots_(16) {}

IdPositions::IdPositions(const IdList& ids)
{
    std::size_t size = 16;
    while (3 * size < 4 * ids.size()) size *= 2;
    slots_.resize(size);
    ids_.reserve(ids.size());
    for (const std::string& id : ids) add(id);
}

void IdPositions::add(std::string_view id, const Probe& p)
{
    if (4 * (ids_.size() + 1) > 3 * slots_.size()) {
        std::vector<Slot> old(2 * slots_.size());
        old.swap(slots_);
        for (const Slot& s : old)
            if (s.position >= 0) place(s);
    }
    place(Slot{p.tag, static_cast<std::int32_t>(ids_.size()), p.key});
    ids_.push_back(id);
}

void IdPositions::place(const Slot& slot)
{
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = (slot.tag >> 8) & mask;
    while (slots_[i].position >= 0) i = (i + 1) & mask;
    slots_[i] = slot;
}

IdPositions::Probe IdPositions::probe_of(std::string_view id)
{
    std::uint32_t h = 2166136261u;  // FNV-1a over the lower-case text
    std::uint64_t k = 0;
    for (std::size_t i = 0; i < id.size(); ++i) {
        const auto c = static_cast<unsigned char>(ascii_lower(id[i]));
        h = (h ^ c) * 16777619u;
        if (i < 8) k |= std::uint64_t(c) << (8 * i);
    }
    if (id.size() > 8) k = 0;
    return {(h ^ (h >> 24)) << 8 | static_cast<std::uint32_t>(std::min<std::size_t>(id.size(), 255)), k};
}

std::int32_t IdPositions::position(std::string_view id, const Probe& p) const
{
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = (p.tag >> 8) & mask;; i = (i + 1) & mask) {
        const Slot& s = slots_[i];
        if (s.position < 0) return -1;
        if (s.tag != p.tag || s.key != p.key) continue;
        if (id.size() <= 8 || same_text(ids_[static_cast<std::size_t>(s.position)], id)) return s.position;
    }
}

void IdPositions::prefetch(const Probe& p) const { __builtin_prefetch(&slots_[(p.tag >> 8) & (slots_.size() - 1)]); }

IdCollector::IdCollector(IdList& ids) : ids_(ids)
{
    for (const std::string& id : ids) seen_.add(id);
}

IdCollector::~IdCollector()
{
    try {
        flush();
    } catch (...) {
        // Out of memory while a failed read is being left: the list keeps
        // what it took.
    }
}

void IdCollector::add(std::string_view id)
{
    // Records of one identifier come in runs: the one added last is
    // passed over at once.
    if (count_ > 0 && waiting_[(first_ + count_ - 1) % waiting_.size()].text == id) return;
    const IdPositions::Probe probe = IdPositions::probe_of(id);
    seen_.prefetch(probe);
    if (count_ == waiting_.size()) {
        take(waiting_[first_]);
        first_ = (first_ + 1) % waiting_.size();
        --count_;
    }
    Waiting& w = waiting_[(first_ + count_) % waiting_.size()];
    w.text.assign(id);
    w.probe = probe;
    ++count_;
}

void IdCollector::flush()
{
    for (; count_ > 0; --count_) {
        take(waiting_[first_]);
        first_ = (first_ + 1) % waiting_.size();
    }
    if (joined_ == found_.size()) return;
    // Sorted first, they go into the list each beside the one before it.
    // Each is sorted by its first eight lower-case characters as one number
    // (zeros after a shorter text, which sorts before the texts it begins),
    // the whole texts compared only where those are the same.
    struct Entry {
        std::uint64_t head;
        const std::string* text;
    };
    std::vector<Entry> order;
    order.reserve(found_.size() - joined_);
    for (std::size_t i = joined_; i < found_.size(); ++i) {
        const std::string& id = found_[i];
        std::uint64_t head = 0;
        for (std::size_t k = 0; k < 8; ++k)
            head = head << 8 | (k < id.size() ? static_cast<unsigned char>(ascii_lower(id[k])) : 0u);
        order.push_back({head, &id});
    }
    std::sort(order.begin(), order.end(), [](const Entry& a, const Entry& b) {
        return a.head != b.head ? a.head < b.head : CaseInsensitiveLess{}(*a.text, *b.text);
    });
    auto hint = ids_.end();
    for (const Entry& e : order) hint = std::next(ids_.insert(hint, *e.text));
    joined_ = found_.size();
}

void IdCollector::take(const Waiting& id)
{
    if (seen_.position(id.text, id.probe) >= 0) return;
    seen_.add(found_.emplace_back(id.text), id.probe);
}

}  // namespace marvik::bathyra
