/*
 * Maps YMSG service numbers and field keys to names through two constant tables scanned in order;
 * the first row with the number wins, and anything unlisted yields "UNKNOWN". The key lookup first
 * parses the key's decimal text, so only a key that is entirely a number reaches the table.
 */
#include "protocol/debug_names.h"

#include <charconv>

namespace {
struct Name {
  int number;
  const char* name;
};

// Rows need not be in numeric order: Lookup scans them all, so 168 placed before 160 changes
// nothing.
constexpr Name kServices[] = {
    {1, "Connect"},        {2, "Disconnect"},     {3, "MsgrAway"},         {4, "MsgrBack"},
    {6, "PmYmsg"},         {7, "Away"},           {10, "BudStatus"},       {11, "MailNotify"},
    {12, "ChatInvite"},    {15, "BudMessage"},    {18, "YMSG10"},          {20, "SysMessage"},
    {23, "InviteFailed"},  {24, "ConferenceInvite"}, {27, "ConferenceClosed"}, {30, "ChatLogOn"},
    {31, "ChatLogOff"},    {32, "PmYcht"},        {40, "GameLogin"},       {41, "GameLogout"},
    {70, "FileTransfer2"}, {74, "VoiceInvite"},   {75, "Notify"},          {76, "HostProbe"},
    {77, "FileXfer1"},     {84, "AuthResponse"},  {85, "AccountInfo"},     {87, "AuthChallenge"},
    {131, "BuddyAdded"},   {132, "BuddyDeleted"}, {134, "DenytContact"},   {138, "PingYmsg10"},
    {150, "PrepRoom"},     {151, "Goto"},         {152, "EnterRoom"},      {155, "LeaveRoom"},
    {157, "Invite"},       {168, "ChatText"},     {160, "Logout"},         {161, "PingYmsg9"},
};
// Pins the row count, so adding or removing a row without updating this fails to compile.
static_assert(sizeof kServices / sizeof kServices[0] == 40);

// Where a number is listed twice, as 54 is, only the first row's name is ever returned: "54" gives
// "filexferdata".
constexpr Name kKeys[] = {
    {0, "acctname"},       {1, "username"},          {3, "buddyusername"},  {4, "pmfromusername"},
    {5, "pmtousername"},   {6, "authcode"},          {7, "buddyname"},      {8, "buddylistcount"},
    {9, "mailcount"},      {10, "awaystate"},        {11, "buddyinfo1"},    {13, "deltastate"},
    {14, "pmtext"},        {15, "timestamp"},        {16, "isback"},        {17, "buddyinfo2"},
    {18, "mailfromsubject"}, {19, "textaway"},       {20, "fileURL"},       {27, "filename"},
    {28, "filesize"},      {31, "pmymsgextra4"},     {32, "pmymsgextra5"},  {38, "filexferid"},
    {41, "username"},      {42, "mailfromaddr"},     {43, "mailfromname"},  {47, "awayicon"},
    {49, "notify"},        {50, "confinvitefromusername"}, {52, "confinvitetousername"},
    {54, "filexferdata"},  {54, "filexferproto"},    {56, "leavesconf"},    {57, "taggedusername"},
    {58, "conftext"},      {59, "cookie"},           {60, "userextras"},    {61, "authcode-webcam?"},
    {62, "roommode"},      {63, "pmymsgextra1"},     {64, "pmymsgextra2"},  {65, "buddygroup"},
    {66, "rejection"},     {87, "mybuddylist"},      {88, "myignorlist"},   {89, "myaliaslist"},
    {94, "authchallenge"}, {97, "pmymsgextra3"},     {104, "roomname"},     {105, "roomtitle"},
    {108, "guestlistcount"}, {109, "guestname"},     {110, "guestinfo1"},   {112, "guestinfo2"},
    {113, "capabilities"}, {114, "denied"},          {117, "usertext"},     {118, "invitetousername"},
    {119, "invitefromusername"}, {124, "textmode"},  {126, "roomflags"},    {128, "roomcat"},
    {129, "roomspace"},    {130, "authcode-voice?"}, {141, "nickname"},     {142, "location"},
    {143, "pkt0x12data1"}, {144, "pkt0x12data2"},
};
static_assert(sizeof kKeys / sizeof kKeys[0] == 69);

template <size_t N>
const char* Lookup(const Name (&table)[N], int number) {
  // Returns the first matching row's name, so table order settles duplicate numbers.
  for (const Name& row : table)
    if (row.number == number) return row.name;
  return "UNKNOWN";
}
}  // namespace

const char* YmsgServiceName(unsigned service) {
  // Services above 0xFFFF give "UNKNOWN" without a lookup; the rest fit in int unchanged.
  return service > 0xFFFF ? "UNKNOWN" : Lookup(kServices, static_cast<int>(service));
}

const char* YmsgKeyName(std::string_view key) {
  int number = 0;
  auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), number);
  // Anything but a whole decimal number in int's range is refused: "104" gives "roomname", while
  // "104a" stops early, "" fails, and "99999999999" overflows.
  if (error != std::errc() || end != key.data() + key.size() || key.empty()) return "UNKNOWN";
  return Lookup(kKeys, number);
}
