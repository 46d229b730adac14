/*
 * Defines the log category, silent below warnings unless logging rules change it.
 */
#include "toolkit/kernel/Logging.h"

Q_LOGGING_CATEGORY(lcCountdown, "ombrik.countdown", QtWarningMsg)
