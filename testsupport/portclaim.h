#pragma once

// Ports a test hands to the program for the program to bind. The test cannot
// hold such a port itself, so the test processes running side by side claim
// it instead: a claim is an abstract Unix socket named after the port, kept
// for the life of the process and gone with it. Only a port that is free now
// and that no other test process has claimed is given out.

#include <QByteArray>
#include <QHostAddress>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QUdpSocket>

#include <cstddef>
#include <cstring>
#include <memory>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace velorin::testing {

// Whether this process holds the claim on `port` now.
inline bool ClaimPort(quint16 port)
{
    static std::vector<int> held; // open on purpose: a claim lasts with the process
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = "velorin-test-port-" + QByteArray::number(port);
    // A leading NUL puts the name in the abstract namespace: no file is made.
    std::memcpy(address.sun_path + 1, name.constData(), size_t(name.size()));
    const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size_t(name.size()));
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), length) != 0) {
        ::close(fd);
        return false;
    }
    held.push_back(fd);
    return true;
}

// The first of `count` consecutive ports in [from, to) that this process
// has claimed and that are free for TCP and UDP on every address now; 0 when
// none is found.
inline quint16 ClaimFreePorts(int count, quint16 from, quint16 to)
{
    static int next = -1;
    if (next < from || next >= to)
        next = int(QRandomGenerator::system()->bounded(int(from), int(to)));
    for (int tries = 0; tries < 400; ++tries) {
        if (next + count >= to)
            next = from;
        const int first = next;
        next += count;
        bool free = true;
        std::vector<std::unique_ptr<QTcpServer>> tcp;
        std::vector<std::unique_ptr<QUdpSocket>> udp;
        for (int i = 0; i < count && free; ++i) {
            const auto port = quint16(first + i);
            tcp.push_back(std::make_unique<QTcpServer>());
            udp.push_back(std::make_unique<QUdpSocket>());
            free = ClaimPort(port) && tcp.back()->listen(QHostAddress::Any, port) &&
                   udp.back()->bind(QHostAddress::AnyIPv4, port);
        }
        if (free)
            return quint16(first);
    }
    return 0;
}

} // namespace velorin::testing
