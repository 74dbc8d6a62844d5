// The MIME message a real send makes, built by the mail module (the checks
// every send makes are in MailChecks.cpp).

#include "mail/MailBackends.h"
#include "storage/FileStore.h"

namespace mail {

namespace {

struct AttachmentKind {
    const char* extension;
    const char* type;
    const char* subtype;
};
// The endings match the attachment names given in Mail.cpp; a name that matches none is sent as
// application/octet-stream.
constexpr AttachmentKind kAttachmentKinds[] = {
    {".vtl", "application", "x-vortle-email"},
    {".vsc", "application", "x-vortle-scores"},
};

const AttachmentKind* KindFor(const std::string& name) {
    for (const AttachmentKind& kind : kAttachmentKinds) {
        const std::string_view ext = kind.extension;
        // The length test must come first, because subtracting from a shorter name would wrap
        // around to a huge position. The comparison is case-sensitive, so ".VTL" does not match.
        if (name.size() >= ext.size() &&
            name.compare(name.size() - ext.size(), ext.size(), ext) == 0)
            return &kind;
    }
    return nullptr;
}

}  // namespace

// An empty result stands for a module that did not load, so callers must test for it before
// sending.
std::string BuildMimeMessage(const Message& message, const std::string& from,
                             const std::string& attachmentBytes, MimeForm form) {
    const MailKit* kit = LoadMailKit();
    if (!kit)
        return {};
    const AttachmentKind* kind = KindFor(message.attachmentName);
    return kit->buildMime(message, from, attachmentBytes, kind ? kind->type : "application",
                          kind ? kind->subtype : "octet-stream", form);
}

}  // namespace mail
