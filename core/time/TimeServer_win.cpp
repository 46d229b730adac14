/*
 * Carries the exchange's datagrams over Winsock. open starts Winsock and keeps the first socket
 * that connects; sending, waiting and receiving use that one, and the destructor closes it.
 * winsock2.h has to come before windows.h, which can otherwise bring in the older, clashing
 * winsock.h.
 */
#include "core/time/TimeServer_p.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <memory>

namespace timeserver::internal {

namespace {

struct AddressList {
    void operator()(addrinfo* list) const { freeaddrinfo(list); }
};

// Winsock is started once for the process, and left started: it ends with it.
bool winsockStarted()
{
    // The result is kept as well: after a failed start, later calls answer false without trying
    // again.
    static const bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return started;
}

std::unique_ptr<addrinfo, AddressList> addressesOf(const std::string& host, std::uint16_t port)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    hints.ai_protocol = IPPROTO_UDP;
    addrinfo* list = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &list) != 0)
        return nullptr;
    return std::unique_ptr<addrinfo, AddressList>(list);
}

SOCKET handleOf(std::intptr_t handle)
{
    // The -1 that m_handle begins with becomes INVALID_SOCKET, which is how the destructor knows
    // that nothing was opened.
    return static_cast<SOCKET>(handle);
}

} // namespace

DatagramSocket::~DatagramSocket()
{
    if (handleOf(m_handle) != INVALID_SOCKET)
        closesocket(handleOf(m_handle));
}

DatagramSocket::Opened DatagramSocket::open(const std::string& host, std::uint16_t port)
{
    // Must come before the lookup: getaddrinfo fails until Winsock is started, and that would be
    // reported as an unknown name.
    if (!winsockStarted())
        return Opened::Failed;
    const auto addresses = addressesOf(host, port);
    if (!addresses)
        return Opened::NotFound;
    for (const addrinfo* address = addresses.get(); address; address = address->ai_next) {
        const SOCKET handle = socket(address->ai_family, address->ai_socktype, address->ai_protocol);
        if (handle == INVALID_SOCKET)
            continue;
        if (connect(handle, address->ai_addr, static_cast<int>(address->ai_addrlen)) == 0) {
            // Keeps the socket from being inherited by processes started from this one.
            SetHandleInformation(reinterpret_cast<HANDLE>(handle), HANDLE_FLAG_INHERIT, 0);
            // An earlier handle is not closed here, so an object takes one successful open.
            m_handle = static_cast<std::intptr_t>(handle);
            return Opened::Open;
        }
        closesocket(handle);
    }
    return Opened::Failed;
}

bool DatagramSocket::send(std::span<const std::uint8_t> bytes)
{
    const int length = static_cast<int>(bytes.size());
    return ::send(handleOf(m_handle), reinterpret_cast<const char*>(bytes.data()), length, 0) == length;
}

DatagramSocket::Wait DatagramSocket::waitReadable(std::chrono::milliseconds limit)
{
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(handleOf(m_handle), &readable);
    // Milliseconds become microseconds: a slice of 100 gives 100000. Winsock ignores the first
    // argument of select.
    timeval timeout{0, static_cast<long>(limit.count()) * 1000};
    const int ready = select(0, &readable, nullptr, nullptr, &timeout);
    if (ready < 0)
        return Wait::Failed;
    return ready == 0 ? Wait::Quiet : Wait::Readable;
}

std::optional<std::vector<std::uint8_t>> DatagramSocket::receive()
{
    char buffer[512];
    const int count = recv(handleOf(m_handle), buffer, sizeof buffer, 0);
    // A port that refused the question shows up here as an error of recv, and the caller takes it
    // as no answer.
    if (count < 0)
        return std::nullopt;
    return std::vector<std::uint8_t>(buffer, buffer + count);
}

} // namespace timeserver::internal
