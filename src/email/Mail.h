#pragma once

// The game's mail: each operation builds its message, hands it to the mail
// transport and reports a failure itself in a message box. 1 sent, 0 failed.

// Both top-scores lists to the publisher.
int SendScoresMail();
