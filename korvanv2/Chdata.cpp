/*
 * Holds the channel table in memory and converts it to and from the radio's memory image. A normal
 * channel exposes decoded frequencies. A group channel reuses record bytes 2..9 as members, with
 * each member's ninth bit kept in ext. Loading and saving split each name into a head after the
 * record fields and a tail elsewhere, and store the zone one lower than its in-memory value. Fault
 * checks apply a proposed store to a copy and judge group listings against the table as it was
 * before the change.
 */
#include "Chdata.h"

#include "Group_members.h"
#include "Radio_text.h"

#include <algorithm>
#include <array>

namespace {

using RecordFields = std::array<uint8_t, chlayout::RECORD_FIELDS>;

// Record byte order: flags, flags1, tx code low and high, tx offset, rx code low and high, rx
// offset, tx tone, rx tone. fromBytes reads the same order back.
RecordFields toBytes(const ch_data_struct& r) {
    return {r.flags,    r.flags1,          uint8_t(r.txCode),      uint8_t(r.txCode >> 8),
            r.txOffset, uint8_t(r.rxCode), uint8_t(r.rxCode >> 8), r.rxOffset,
            r.txTone,   r.rxTone};
}

void fromBytes(ch_data_struct& r, const RecordFields& b) {
    r.flags = b[0];
    r.flags1 = b[1];
    r.txCode = uint16_t(b[2] | b[3] << 8);
    r.txOffset = b[4];
    r.rxCode = uint16_t(b[5] | b[6] << 8);
    r.rxOffset = b[7];
    r.txTone = b[8];
    r.rxTone = b[9];
}

// A record is a group only when both the Visible and the Group bits are set.
constexpr uint8_t GROUP_BITS = chbit::Mask(chbit::Visible) | chbit::Mask(chbit::Group);

bool isGroup(const ch_data_struct& r) {
    return (r.flags & GROUP_BITS) == GROUP_BITS;
}

bool isVisible(const ch_data_struct& r) {
    return r.flags & chbit::Mask(chbit::Visible);
}

// Group members: record bytes 2..9 hold the low 8 bits, ext bit k bit 8 of member k + 1.
int memberOf(const ch_data_struct& r, int k) {
    // A low byte of 0x2A with ext bit k set gives member 42 + 256 = 298.
    return toBytes(r)[size_t(chlayout::MEMBERS + k)] + ((r.ext >> k) & 1) * 256;
}

QString tagText(const uint8_t (&tag)[CH_TAG_LENGTH]) {
    return radiotext::Decode(tag, CH_TAG_LENGTH);
}

void setTag(uint8_t (&tag)[CH_TAG_LENGTH], const QString& text) {
    radiotext::Encode(text, tag, CH_TAG_LENGTH);
}

using NameBytes = uint8_t[CH_NAME_LENGTH];

// NAME_HEAD_CHARS of the name follow the record fields; the rest sit at NameTail(i).
void loadNameBytes(const uint8_t* image, int i, NameBytes& bytes) {
    std::copy_n(image + chlayout::Record(i) + chlayout::RECORD_FIELDS, chlayout::NAME_HEAD_CHARS,
                bytes);
    std::copy_n(image + chlayout::NameTail(i), chlayout::NAME_TAIL_CHARS,
                bytes + chlayout::NAME_HEAD_CHARS);
}

void storeNameBytes(uint8_t* image, int i, const NameBytes& bytes) {
    std::copy_n(bytes, chlayout::NAME_HEAD_CHARS,
                image + chlayout::Record(i) + chlayout::RECORD_FIELDS);
    std::copy_n(bytes + chlayout::NAME_HEAD_CHARS, chlayout::NAME_TAIL_CHARS,
                image + chlayout::NameTail(i));
}

// The name up to the first 0 or erased byte, each byte as it is.
QString nameText(const NameBytes& bytes) {
    int length = 0;
    while (length < CH_NAME_LENGTH && bytes[length] != 0 && bytes[length] != chlayout::ERASED)
        ++length;
    return QString::fromLatin1(reinterpret_cast<const char*>(bytes), length);
}

void copyTag(uint8_t (&to)[CH_TAG_LENGTH], const uint8_t (&from)[CH_TAG_LENGTH]) {
    std::copy(std::begin(from), std::end(from), std::begin(to));
}

} // namespace

QString ch_normal_struct::GetTag() const {
    return tagText(tag);
}

void ch_normal_struct::SetTag(const QString& text) {
    setTag(tag, text);
}

QString ch_group_struct::GetTag() const {
    return tagText(tag);
}

void ch_group_struct::SetTag(const QString& text) {
    setTag(tag, text);
}

// A negative count gives an empty table rather than failing.
ChData::ChData(int count) : records(size_t(std::max(count, 0))), count(std::max(count, 0)) {
    ClearAll();
}

int ChData::ClearAll() {
    for (int i = 0; i < count; ++i)
        ClearChannel(i);
    return 0;
}

int ChData::ClearChannel(int i) {
    if (!valid(i))
        return 0;
    ch_data_struct& r = records[size_t(i)];
    // All-zero fields clear the visible bit and set rxCode to 0, so IsEmpty holds for the channel
    // afterwards.
    fromBytes(r, RecordFields{});
    r.name.clear();
    std::fill(std::begin(r.nameBytes), std::end(r.nameBytes), 0);
    return 0;
}

int ChData::GetRaw(ch_data_struct& out, int i) const {
    if (!valid(i))
        return -1;
    out = records[size_t(i)];
    return 0;
}

int ChData::SetRaw(const ch_data_struct& record, int i) {
    if (!valid(i))
        return -1;
    records[size_t(i)] = record;
    return 0;
}

// The result is code × 12500 Hz plus an offset from the low three bits. Values 0 to 4 add 0 to 20
// kHz in 5 kHz steps, 7 adds 6.25 kHz, and 5 or 6 add nothing. Code 12000 with offset 2 gives
// 150,010,000 Hz.
uint32_t ChData::DecodeFrequency(uint16_t code, uint8_t offset) {
    const uint32_t o = offset & 7;
    const uint32_t extra = o <= 4 ? o * 5000 : o == 7 ? 6250 : 0;
    return code * 12500u + extra;
}

// A multiple of 5 kHz uses an even code and an offset of 0 to 4. For 150,010,000 Hz that is code
// 12000 and offset 2. Any other frequency uses the floored code with offset 0 when it is a
// multiple of 12.5 kHz, or 7 otherwise. For 150,006,250 Hz that is code 12000 and offset 7.
uint16_t ChData::EncodeFrequency(uint32_t hz, uint8_t& offset) {
    if (hz % 5000 != 0) {
        offset = hz % 12500 != 0 ? 7 : 0;
        return uint16_t(hz / 12500);
    }
    offset = uint8_t((hz / 5000) % 5);
    return uint16_t((hz / 12500) & 0xFFFE);
}

uint16_t ChData::RecodeFrequency(uint32_t hz, uint16_t code, uint8_t& offset) {
    // An unchanged frequency keeps its stored code and offset, so a pair the encoder would not
    // produce is not rewritten.
    return hz == DecodeFrequency(code, offset) ? code : EncodeFrequency(hz, offset);
}

int ChData::GetNormal(ch_normal_struct& out, int i) const {
    if (!valid(i))
        return -1;
    const ch_data_struct& r = records[size_t(i)];
    out.flags = r.flags;
    out.flags1 = r.flags1;
    out.txFreq = DecodeFrequency(r.txCode, r.txOffset);
    out.rxFreq = DecodeFrequency(r.rxCode, r.rxOffset);
    out.txTone = r.txTone;
    out.rxTone = r.rxTone;
    out.name = r.name;
    copyTag(out.tag, r.tag);
    out.ext = r.ext;
    out.zone = r.zone;
    return 0;
}

int ChData::SetNormal(const ch_normal_struct& record, int i) {
    if (!valid(i))
        return -1;
    ch_data_struct& r = records[size_t(i)];
    r.flags = record.flags;
    r.flags1 = record.flags1;
    // RecodeFrequency also updates the stored offsets through its reference argument.
    r.txCode = RecodeFrequency(record.txFreq, r.txCode, r.txOffset);
    r.rxCode = RecodeFrequency(record.rxFreq, r.rxCode, r.rxOffset);
    r.txTone = uint8_t(record.txTone);
    r.rxTone = uint8_t(record.rxTone);
    r.name = record.name;
    copyTag(r.tag, record.tag);
    r.ext = record.ext;
    r.zone = record.zone;
    return 0;
}

int ChData::GetGroup(ch_group_struct& out, int i) const {
    if (!valid(i))
        return -1;
    const ch_data_struct& r = records[size_t(i)];
    for (int k = 0; k < GROUP_MEMBERS; ++k)
        out.member[k] = memberOf(r, k);
    out.flags = r.flags;
    out.flags1 = r.flags1;
    out.name = r.name;
    copyTag(out.tag, r.tag);
    out.ext = r.ext;
    out.zone = r.zone;
    return 0;
}

int ChData::SetGroup(ch_group_struct& record, int i) {
    if (!valid(i))
        return -1;
    // Taken by reference, so the caller's record also gains the Visible and Group bits.
    record.flags |= GROUP_BITS;
    ch_data_struct& r = records[size_t(i)];
    RecordFields b{};
    b[0] = record.flags;
    b[1] = record.flags1;
    uint8_t ext = 0;
    // Member 300 stores 44 in its byte and sets bit k of ext. Codes, offsets and tones are
    // replaced by the member bytes.
    for (int k = 0; k < GROUP_MEMBERS; ++k) {
        b[size_t(chlayout::MEMBERS + k)] = uint8_t(record.member[k]);
        if (record.member[k] & 0x100)
            ext |= uint8_t(1u << k);
    }
    fromBytes(r, b);
    r.name = record.name;
    copyTag(r.tag, record.tag);
    r.ext = ext;
    r.zone = record.zone;
    return 0;
}

// Empty means not visible and rxCode zero; an index out of range is never empty.
bool ChData::IsEmpty(int i) const {
    return valid(i) && !isVisible(records[size_t(i)]) && records[size_t(i)].rxCode == 0;
}

bool ChData::IsGroup(int i) const {
    return valid(i) && isGroup(records[size_t(i)]);
}

int ChData::FirstFree() const {
    for (int i = 0; i < count; ++i)
        if (IsEmpty(i))
            return i;
    return -1;
}

int ChData::GetZone(int i) const {
    return valid(i) ? records[size_t(i)].zone : -1;
}

bool ChData::SetZone(int i, int zone) {
    if (!valid(i))
        return false;
    records[size_t(i)].zone = uint8_t(zone);
    return true;
}

int ChData::CountInZone(int z) const {
    if (z < 0)
        return 0;
    // Counts the channels in zone z that are in use, meaning visible or with a non-zero rx code.
    return int(std::count_if(records.begin(), records.end(), [z](const ch_data_struct& r) {
        return r.zone == z && (isVisible(r) || r.rxCode != 0);
    }));
}

int ChData::CountZonedChannels() const {
    return int(std::count_if(records.begin(), records.end(), [](const ch_data_struct& r) {
        // Only visible channels in zones 1..ZONE_COUNT count; zone 0 means no zone.
        return isVisible(r) && r.zone >= 1 && r.zone <= ZONE_COUNT;
    }));
}

int ChData::FindGroupUsing(int i) const {
    const std::vector<int> groups = GroupsUsing(i);
    return groups.empty() ? -1 : groups.front();
}

std::vector<int> ChData::GroupsUsing(int i) const {
    std::vector<int> groups;
    if (!valid(i))
        return groups;
    for (int g = 0; g < count; ++g) {
        const ch_data_struct& r = records[size_t(g)];
        if (!isGroup(r))
            continue;
        for (int k = 0; k < GROUP_MEMBERS; ++k)
            if (memberOf(r, k) == i + 1) {
                groups.push_back(g);
                break;
            }
    }
    return groups;
}

void ChData::SetTag(int i, const QString& text) {
    if (valid(i))
        setTag(records[size_t(i)].tag, text);
}

std::vector<UnheldMember> ChData::UnheldMembers(int radioSize) const {
    std::vector<UnheldMember> unheld;
    // Any member above the highest channel number the given radio size holds is reported, with its
    // group and slot.
    const int highest = chlayout::HighestMember(radioSize);
    for (int group = 0; group < count; ++group)
        for (int k = 0; IsGroup(group) && k < GROUP_MEMBERS; ++k) {
            const int member = memberOf(records[size_t(group)], k);
            if (member > highest)
                unheld.push_back({group, k, member});
        }
    return unheld;
}

QString UnheldMember::Text(int radioSize) const {
    return QStringLiteral("Group CH%1 lists CH%2, which a radio of %3 bytes cannot hold.")
        .arg(group + 1)
        .arg(member)
        .arg(radioSize);
}

QString GroupFault::Text() const {
    return members::FaultText(group + 1, member, listed);
}

GroupFault ChData::FaultIfStored(const ch_data_struct& record, int i) const {
    return FaultAfter(i, [&](ChData& after) { return after.SetRaw(record, i); });
}

GroupFault ChData::FaultIfStored(const ch_normal_struct& record, int i) const {
    return FaultAfter(i, [&](ChData& after) { return after.SetNormal(record, i); });
}

GroupFault ChData::FaultIfStored(ch_group_struct record, int i) const {
    return FaultAfter(i, [&](ChData& after) { return after.SetGroup(record, i); });
}

// The rule is checked on a copy that holds the record.
template <class Store> GroupFault ChData::FaultAfter(int i, Store store) const {
    ChData after(*this);
    // A store that fails, such as one with a bad index, reports no fault.
    return store(after) == 0 ? after.FaultAt(i, *this) : GroupFault{};
}

GroupFault ChData::FaultAt(int i, const ChData& before) const {
    // The record's own listings come first, and any fault other than a nested group is reported
    // even if it existed before. If the channel has become empty or turned into a group, the first
    // group listing it is judged next. With no such group, FindGroupUsing gives -1 and
    // ListingFault returns none.
    if (const GroupFault own = MemberFault(i, &before, true))
        return own;
    if (IsEmpty(i) || (IsGroup(i) && !before.IsGroup(i)))
        return ListingFault(FindGroupUsing(i), i + 1);
    return {};
}

GroupFault ChData::MemberFault(int group, const ChData* before, bool nestsOnly) const {
    if (!IsGroup(group))
        return {};
    for (int k = 0; k < GROUP_MEMBERS; ++k) {
        const int member = memberOf(records[size_t(group)], k);
        const GroupFault fault = ListingFault(group, member);
        const bool passed = nestsOnly && fault.listed != members::Listed::Group;
        if (fault && (passed || !before || !before->ListingFault(group, member)))
            return fault;
    }
    return {};
}

// The fault of group `group` listing `member`: the group itself, a channel the radio does
// not have, an empty one or a group; none when it is no group or does not list it.
GroupFault ChData::ListingFault(int group, int member) const {
    if (!IsGroup(group) || member == 0)
        return {};
    const ch_data_struct& r = records[size_t(group)];
    bool lists = false;
    for (int k = 0; k < GROUP_MEMBERS; ++k)
        lists |= memberOf(r, k) == member;
    if (!lists)
        return {};
    if (!Holds(member))
        return {group, member, members::Listed::NotHeld};
    // A group that lists itself counts as an Empty listing.
    if (member == group + 1 || IsEmpty(member - 1))
        return {group, member, members::Listed::Empty};
    if (IsGroup(member - 1))
        return {group, member, members::Listed::Group};
    return {};
}

GroupFault ChData::FirstFault(const ChData* before) const {
    return ScanFaults(before, false);
}

GroupFault ChData::FirstFaultOfFile() const {
    return ScanFaults(nullptr, true);
}

GroupFault ChData::ScanFaults(const ChData* before, bool passErased) const {
    // With passErased, records that are wholly erased are skipped, so blank space in a file is not
    // judged.
    for (int group = 0; group < count; ++group)
        if (!(passErased && IsErased(group)))
            if (const GroupFault fault = MemberFault(group, before))
                return fault;
    return {};
}

// Every byte of the record, its name and its tag 0xFF (an erased zone byte reads as ext 0).
bool ChData::IsErased(int i) const {
    const ch_data_struct& r = records[size_t(i)];
    const RecordFields b = toBytes(r);
    const auto erased = [](uint8_t byte) { return byte == chlayout::ERASED; };
    return std::all_of(b.begin(), b.end(), erased) &&
           std::all_of(std::begin(r.nameBytes), std::end(r.nameBytes), erased) &&
           std::all_of(std::begin(r.tag), std::end(r.tag), erased) && r.ext == 0;
}

int ChData::LoadFromImage(const uint8_t* image) {
    for (int i = 0; i < count; ++i) {
        ch_data_struct& r = records[size_t(i)];
        RecordFields b;
        std::copy_n(image + chlayout::Record(i), chlayout::RECORD_FIELDS, b.begin());
        fromBytes(r, b);
        loadNameBytes(image, i, r.nameBytes);
        r.name = nameText(r.nameBytes);
        const uint8_t* tag = image + chlayout::Tag(i);
        r.tag[0] = tag[0];
        r.tag[1] = tag[1];
        r.ext = tag[2];
        uint8_t zone = tag[3];
        // Erased ext bits would otherwise set every member's ninth bit, so they are zeroed with
        // the zone.
        if (zone == chlayout::ERASED) {
            r.ext = 0;
            zone = 0;
        }
        // Stored values below ZONE_COUNT become 1-based zones; any other value means no zone (0).
        r.zone = zone < ZONE_COUNT ? uint8_t(zone + 1) : 0;
    }
    return 0;
}

int ChData::SaveToImage(uint8_t* image) const {
    for (int i = 0; i < count; ++i) {
        const ch_data_struct& r = records[size_t(i)];
        const RecordFields b = toBytes(r);
        std::copy(b.begin(), b.end(), image + chlayout::Record(i));
        // When the name text still matches its bytes, those bytes are written back as they are,
        // including anything after the terminator. An edited name is encoded again.
        if (r.name == nameText(r.nameBytes))
            storeNameBytes(image, i, r.nameBytes);
        else
            WriteName(image, i, r.name);
        uint8_t* tag = image + chlayout::Tag(i);
        tag[0] = r.tag[0];
        tag[1] = r.tag[1];
        tag[2] = r.ext;
        // Zones 1..ZONE_COUNT are stored 0-based; zone 0 or any value out of range stores NO_ZONE.
        tag[3] = r.zone >= 1 && r.zone <= ZONE_COUNT ? uint8_t(r.zone - 1) : chlayout::NO_ZONE;
    }
    return 0;
}

QString ChData::ReadName(const uint8_t* image, int i) {
    if (i < 0 || i >= CH_COUNT)
        return QString();
    NameBytes bytes;
    loadNameBytes(image, i, bytes);
    return nameText(bytes);
}

int ChData::WriteName(uint8_t* image, int i, const QString& name) {
    // Returns 0 and writes nothing for an index outside CH_COUNT, and 1 once written.
    if (i < 0 || i >= CH_COUNT)
        return 0;
    NameBytes chars;
    radiotext::EncodeAsTyped(name, chars, CH_NAME_LENGTH);
    storeNameBytes(image, i, chars);
    return 1;
}

QString DefaultChannelName(int i) {
    // Index 4 gives "CH005".
    return QStringLiteral("CH%1").arg(i + 1, 3, 10, QLatin1Char('0'));
}

QString DefaultChannelTag(int i) {
    // Uses two digits of the 1-based number modulo 100: index 4 gives "05" and index 99 gives
    // "00".
    return QStringLiteral("%1").arg((i + 1) % 100, 2, 10, QLatin1Char('0'));
}
