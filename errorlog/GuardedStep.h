#pragma once

#include "errorlog/ErrorLog.h"
#include "errorlog/ReportingPlaces.h"
#include "errorlog/RuntimeFailures.h"

#include <exception>
#include <new>

// Runs one step of a port handler. A step that throws is reported to the error
// log under the handler's place and the handler goes on with its next step;
// an exception must never unwind into the event loop. Returns false when the
// step failed.
template <class Step>
bool guardedStep(const ErrorLog& log, const ReportingPlace& place, Step&& step) {
    try {
        step();
        return true;
    } catch (const std::bad_alloc&) {
        log.report(place, Failure{RuntimeFailures::OutOfMemory, QStringLiteral("Out of memory")});
    } catch (const std::exception& e) {
        log.report(place,
                   Failure{RuntimeFailures::InvalidArgument, QString::fromLocal8Bit(e.what())});
    }
    return false;
}
