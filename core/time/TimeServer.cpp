#include "core/time/TimeServer.h"

#include "core/time/TimeServer_p.h"

#include <algorithm>
#include <charconv>
#include <random>

namespace {

constexpr std::size_t longestHostName = 253;

bool isHostText(std::string_view host)
{
    return !host.empty() && host.size() <= longestHostName && std::none_of(host.begin(), host.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7f || c == '/' || c == '\\' || c == '[' || c == ']';
    });
}

std::optional<std::uint16_t> portOf(std::string_view text)
{
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > 65535)
        return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

std::string_view trimmed(std::string_view text)
{
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

std::uint64_t newNonce()
{
    std::random_device device;
    std::uint64_t nonce = 0;
    while (nonce == 0)
        nonce = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    return nonce;
}

} // namespace

std::optional<TimeServer> TimeServer::parse(std::string_view text)
{
    text = trimmed(text);
    std::string_view host = text;
    std::optional<std::uint16_t> port = ntpPort;
    if (text.starts_with('[')) {
        // An IPv6 address, with a port after it.
        const std::size_t close = text.find(']');
        if (close == std::string_view::npos)
            return std::nullopt;
        host = text.substr(1, close - 1);
        const std::string_view rest = text.substr(close + 1);
        if (!rest.empty())
            port = rest.starts_with(':') ? portOf(rest.substr(1)) : std::nullopt;
    } else if (std::count(text.begin(), text.end(), ':') == 1) {
        const std::size_t colon = text.find(':');
        host = text.substr(0, colon);
        port = portOf(text.substr(colon + 1));
    }
    if (!port || !isHostText(host))
        return std::nullopt;
    return TimeServer(std::string(host), *port);
}

TimeServer::Answer TimeServer::ask(std::chrono::milliseconds limit, const std::stop_token& stop) const
{
    using timeserver::internal::Exchange;
    const std::uint64_t nonce = newNonce();
    const sntp::Packet question = sntp::request(nonce);
    const Exchange exchange = timeserver::internal::exchange(m_host, m_port, question, limit, stop);
    Answer answer;
    switch (exchange.outcome) {
    case Exchange::Outcome::Received: break;
    case Exchange::Outcome::NotFound: answer.outcome = Answer::Outcome::NotFound; return answer;
    case Exchange::Outcome::NoAnswer: answer.outcome = Answer::Outcome::NoAnswer; return answer;
    case Exchange::Outcome::CalledOff: answer.outcome = Answer::Outcome::CalledOff; return answer;
    case Exchange::Outcome::Failed: answer.outcome = Answer::Outcome::Failed; return answer;
    }
    answer.reply = sntp::read(exchange.bytes, nonce);
    if (answer.reply.refusal != sntp::Refusal::None) {
        answer.outcome = Answer::Outcome::Refused;
        return answer;
    }
    answer.outcome = Answer::Outcome::Answered;
    answer.offset = sntp::offset(exchange.sent, answer.reply, exchange.received);
    return answer;
}
