#include "ui/setup/ftp_id_page.h"

#include "ui/setup/setup_rules.h"

namespace ostrel {

void FtpIdPage::Load(bool) {}
void FtpIdPage::StringGridTcpSetEditText(int, int, const std::string&) {}
bool FtpIdPage::StringGridTcpSelectCell(int, int) { return true; }
void FtpIdPage::StringGridTcpEnter() {}
void FtpIdPage::StringGridTcpExit(const std::string&) {}

}  // namespace ostrel
