/*
 * Turns a settings text into a host and port, and asks that server for the time once. ask makes a
 * fresh nonce, has exchangeWith send the question and wait for a datagram, and lets sntp::read
 * judge the bytes; only an accepted answer gets an offset. The differences between systems stay
 * behind DatagramSocket, which lives for a single exchange.
 */
#include "core/time/TimeServer.h"

#include "core/time/TimeServer_p.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <span>
#include <vector>
#include <random>

namespace {

using timeserver::internal::DatagramSocket;
using Outcome = TimeServer::Answer::Outcome;

constexpr std::size_t longestHostName = 253;
// How often a wait for the answer looks at its stop token.
constexpr std::chrono::milliseconds stopSlice{100};

struct Exchange {
    Outcome outcome = Outcome::Failed; // Answered where a datagram came, whatever it says
    std::vector<std::uint8_t> bytes;
    sntp::Moment sent;     // by the system clock, just before the question went
    sntp::Moment received; // just after the answer came
};

sntp::Moment systemNow()
{
    return std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now());
}

// Answered where a datagram came within `limit`; the stop token is looked at every slice.
Outcome awaitDatagram(DatagramSocket& socket, std::chrono::milliseconds limit, const std::stop_token& stop)
{
    // The steady clock keeps the limit true even if the system clock is set during the wait.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (stop.stop_requested())
            return Outcome::CalledOff;
        // Rounds down, so less than a millisecond left counts as none. With a limit of 250 ms and
        // nothing coming, the waits are about 100, 100 and 50 ms.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return Outcome::NoAnswer;
        switch (socket.waitReadable(std::min(left, stopSlice))) {
        case DatagramSocket::Wait::Readable: return Outcome::Answered;
        case DatagramSocket::Wait::Failed: return Outcome::Failed;
        // Leaves the switch, not the loop: the stop token and the deadline are looked at again.
        case DatagramSocket::Wait::Quiet: break;
        }
    }
}

// Sends `question` and waits up to `limit` for one datagram from the server's address.
Exchange exchangeWith(const std::string& host, std::uint16_t port, std::span<const std::uint8_t> question,
                      std::chrono::milliseconds limit, const std::stop_token& stop)
{
    Exchange result;
    DatagramSocket socket;
    switch (socket.open(host, port)) {
    case DatagramSocket::Opened::Open: break;
    case DatagramSocket::Opened::NotFound: result.outcome = Outcome::NotFound; return result;
    case DatagramSocket::Opened::Failed: return result;
    }
    // Taken after the name lookup and the connect, so that their time does not enter the offset.
    result.sent = systemNow();
    if (!socket.send(question))
        return result;
    result.outcome = awaitDatagram(socket, limit, stop);
    if (result.outcome != Outcome::Answered)
        return result;
    std::optional<std::vector<std::uint8_t>> bytes = socket.receive();
    result.received = systemNow();
    // Refused by the port (nothing listens there): as no answer, tried again later.
    if (!bytes) {
        result.outcome = Outcome::NoAnswer;
        return result;
    }
    result.bytes = std::move(*bytes);
    return result;
}

bool isHostText(std::string_view host)
{
    return !host.empty() && host.size() <= longestHostName && std::none_of(host.begin(), host.end(), [](char c) {
        // Without the cast, a signed char would make the bytes of a non-ASCII name negative, and
        // they would be refused as control characters.
        const auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7f || c == '/' || c == '\\' || c == '[' || c == ']';
    });
}

std::optional<std::uint16_t> portOf(std::string_view text)
{
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: "123x" stops early and is refused, as are an empty text,
    // 0 and 65536.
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
    // A zero nonce would match an origin field that a server left blank.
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
        // [fe80::1]:123 leaves ":123" here; a rest that does not begin with a colon makes the
        // whole text refused.
        if (!rest.empty())
            port = rest.starts_with(':') ? portOf(rest.substr(1)) : std::nullopt;
    } else if (std::count(text.begin(), text.end(), ':') == 1) {
        // Exactly one colon parts a name from its port. Two or more without brackets, as in
        // fe80::1, are taken as a bare IPv6 address, which keeps the default port.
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
    const std::uint64_t nonce = newNonce();
    const Exchange exchange = exchangeWith(m_host, m_port, sntp::request(nonce), limit, stop);
    Answer answer;
    answer.outcome = exchange.outcome;
    if (answer.outcome != Answer::Outcome::Answered)
        return answer;
    // A datagram that is too short, even an empty one, is refused by read, so its length needs no
    // check here.
    answer.reply = sntp::read(exchange.bytes, nonce);
    if (answer.reply.refusal != sntp::Refusal::None) {
        answer.outcome = Answer::Outcome::Refused;
        return answer;
    }
    answer.offset = sntp::offset(exchange.sent, answer.reply, exchange.received);
    return answer;
}
