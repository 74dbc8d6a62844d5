#include "email/Mail.h"

// Mail is not sent yet.

int SendScoresMail() {
    return 0;
}
