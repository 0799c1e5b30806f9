// The form handler of the browser pages: acts on the instrument through the main window, renders a new picture and
// sends the browser back to the picture page.

#include "base/file.h"
#include "core/form_request.h"
#include "server_window.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace
{

using namespace kiv::cgi;

std::string ReadBody()
{
    const char* length = std::getenv("CONTENT_LENGTH");
    const long long announced = length ? std::atoll(length) : 0;
    const auto wanted = static_cast<std::size_t>(std::clamp<long long>(announced, 0, kMaxBodyBytes));
    std::string body(wanted, '\0');
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    std::size_t done = 0;
    while (done < wanted)
    {
        DWORD read = 0;
        if (!ReadFile(input, body.data() + done, static_cast<DWORD>(wanted - done), &read, nullptr) || read == 0)
            break;
        done += read;
    }
    body.resize(done);
    return body;
}

// Missing templates leave the pages as they are.
void Regenerate(const char* templateFile, const char* page, long long number)
{
    const std::optional<std::string> text = kiv::ReadWholeText(templateFile, kMaxBodyBytes);
    if (!text)
        return;
    kiv::FileReplacement file(page);
    file.Write(FillTemplate(*text, number));
    (void)file.Commit();
}

} // namespace

int main()
{
    const FormPlan plan = PlanForm(ReadBody());
    if (!plan.handled)
        return 0;
    if (const HWND server = FindServerWindow())
        for (const ActionCall& call : plan.calls)
            SendMessageW(server, kWebActionMessage, static_cast<WPARAM>(call.action), call.argument);
    if (plan.regeneratePages)
    {
        Regenerate("..\\Image.txt", "..\\Image.htm", plan.refreshSeconds * 1000LL);
        Regenerate("..\\Refresh.txt", "..\\Refresh.htm", plan.refreshSeconds);
    }
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), kAnswer.data(), static_cast<DWORD>(kAnswer.size()), &written, nullptr);
    return 0;
}
