// The entry point of the mail module: the table of what it does.

#include "mail/kit/KitParts.h"

extern "C" __attribute__((visibility("default"))) const mail::MailKit* vortle_mailkit() {
    static const mail::MailKit kit = {mail::kMailKitAbi, mail::BuildMime, mail::TransferSmtp,
                                      mail::IsLoopback};
    return &kit;
}
