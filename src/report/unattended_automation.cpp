#include "report/unattended_automation.h"

#include <utility>

namespace kiv
{
namespace
{

thread_local Shell* g_unattended = nullptr;

} // namespace

UnattendedAutomation::UnattendedAutomation(Shell* shell) : m_outer(std::exchange(g_unattended, shell)) {}

UnattendedAutomation::~UnattendedAutomation()
{
    g_unattended = m_outer;
}

Shell* UnattendedAutomation::Current()
{
    return g_unattended;
}

} // namespace kiv
