// Auto-set: finds scales, trigger source and level for the signals on the first unit's two channels.
#pragma once

#include "acquisition/core/links.h"

namespace kiv
{

class Arming;
class Worker;

/// User-interface thread, with the capture thread ended: switches off what the search cannot work with.
void PrepareAutoSet(const AcquisitionLinks& links);

/// The job of `thread`: the auto-set of the kind chosen. An abort leaves what was found so far. In the end it clears
/// m_fAutoSetRunning and asks for the capture to start again.
void AutoSet(const AcquisitionLinks& links, Arming& arming, const Worker& thread);

} // namespace kiv
