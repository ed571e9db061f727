/*
 * Relays TCP connections from a loopback port of its own to a target port on loopback, on a
 * background thread, so that a test can delay the traffic and cut a connection at a COMMIT. Each
 * accepted connection becomes a Par, with one socket for each side and a queue of delayed chunks
 * each way. A single poll loop reads both sides, passes or holds the bytes, and delivers what is
 * due. The loop runs until the destructor sets parar_ or the life given at construction ends,
 * counting rounds and cuts as it goes.
 */
#include "tests/support/ProxyTcp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <deque>
#include <vector>

namespace prueba {

namespace {

// Poll wakes at least this often, so a stop request or the end of life is seen within about 50 ms.
constexpr int EsperaPollMs = 50;
constexpr int EsperaRespuestaMs = 10'000;  // the server's answer to a COMMIT it got

using Reloj = std::chrono::steady_clock;

// Bytes read from one side, held until their time to go to the other.
struct Trozo {
    Reloj::time_point sale;
    QByteArray datos;
};

// One relayed connection: the program's side and the server's, what each
// way holds, and whether the server has spoken since the client last did.
struct Par {
    int cliente = -1;
    int servidor = -1;
    std::deque<Trozo> haciaServidor;
    std::deque<Trozo> haciaCliente;
    // Starts true, so the client's first bytes count as a round.
    bool respondido = true;
};

void cerrar(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// Held bytes are dropped, and the main loop later removes any pair whose cliente is -1.
void cerrar(Par& par) {
    cerrar(par.cliente);
    cerrar(par.servidor);
    par.haciaServidor.clear();
    par.haciaCliente.clear();
}

// Port 0 asks bind for a free port chosen by the kernel.
sockaddr_in bucleLocal(int puerto) {
    sockaddr_in direccion{};
    direccion.sin_family = AF_INET;
    direccion.sin_port = htons(static_cast<uint16_t>(puerto));
    direccion.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return direccion;
}

int conectarDestino(int puerto) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    const sockaddr_in destino = bucleLocal(puerto);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&destino), sizeof destino) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// send may write only part, so it is repeated until all bytes go, retrying on EINTR; MSG_NOSIGNAL
// makes a closed peer a false return instead of SIGPIPE.
bool escribirTodo(int fd, const char* datos, ssize_t largo) {
    while (largo > 0) {
        const ssize_t escritos = ::send(fd, datos, static_cast<size_t>(largo), MSG_NOSIGNAL);
        if (escritos <= 0) {
            if (escritos < 0 && errno == EINTR) continue;
            return false;
        }
        datos += escritos;
        largo -= escritos;
    }
    return true;
}

// Writes what is due (all of it when `todo`); false when the socket failed.
bool entregar(int fd, std::deque<Trozo>& cola, Reloj::time_point ahora, bool todo = false) {
    // Stopping at the first chunk not yet due keeps bytes in their order.
    while (!cola.empty() && (todo || cola.front().sale <= ahora)) {
        const QByteArray& d = cola.front().datos;
        if (!escribirTodo(fd, d.constData(), d.size())) return false;
        cola.pop_front();
    }
    return true;
}

// Sends at once without a delay, or holds the bytes behind what is held.
bool pasar(int fd, std::deque<Trozo>& cola, std::chrono::microseconds retraso, const char* datos, ssize_t largo) {
    // Once anything is held, new bytes are queued even with no delay, so they cannot overtake it.
    // Example: with a 20 ms delay, bytes read at t go out at the first pass at or after t+20 ms.
    if (retraso.count() == 0 && cola.empty()) return escribirTodo(fd, datos, largo);
    cola.push_back({Reloj::now() + retraso, QByteArray(datos, static_cast<qsizetype>(largo))});
    return true;
}

// The poll's wait: its usual slice, or less when something is due sooner.
int esperaHastaProximo(const std::vector<Par>& pares) {
    auto proximo = Reloj::now() + std::chrono::milliseconds(EsperaPollMs);
    for (const Par& par : pares) {
        if (!par.haciaServidor.empty()) proximo = std::min(proximo, par.haciaServidor.front().sale);
        if (!par.haciaCliente.empty()) proximo = std::min(proximo, par.haciaCliente.front().sale);
    }
    // Example: a chunk due in 7.3 ms gives 8 ms, and an overdue chunk gives 0, so poll returns at
    // once.
    const auto falta = std::chrono::ceil<std::chrono::milliseconds>(proximo - Reloj::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, falta.count()));
}

// Waits (bounded) until the server answers, and reads the answer away.
void descartarRespuesta(int servidor) {
    pollfd p{servidor, POLLIN, 0};
    // At most 10 s; a single recv of up to 4096 bytes is read and never sent to the client.
    if (::poll(&p, 1, EsperaRespuestaMs) <= 0) return;
    char tapon[4096];
    (void)::recv(servidor, tapon, sizeof tapon, 0);
}

}  // namespace

ProxyTcp::ProxyTcp(int puertoDestino, std::chrono::seconds vida)
    : puertoDestino_(puertoDestino), fin_(std::chrono::steady_clock::now() + vida) {
    escucha_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in direccion = bucleLocal(0);
    socklen_t largo = sizeof direccion;
    // puerto_ comes from getsockname because bind asked for port 0; any failure leaves errno's
    // text in error_ and starts no thread.
    if (escucha_ < 0 || ::bind(escucha_, reinterpret_cast<sockaddr*>(&direccion), sizeof direccion) != 0 ||
        ::listen(escucha_, 16) != 0 || ::getsockname(escucha_, reinterpret_cast<sockaddr*>(&direccion), &largo) != 0) {
        error_ =
            QStringLiteral("No se pudo escuchar en el bucle local: ") + QString::fromLocal8Bit(std::strerror(errno));
        cerrar(escucha_);
        return;
    }
    puerto_ = ntohs(direccion.sin_port);
    hilo_ = std::thread([this] { correr(); });
}

ProxyTcp::~ProxyTcp() {
    // The loop sees parar_ within one poll wait, and joining before closing escucha_ keeps the
    // thread off a closed descriptor.
    parar_ = true;
    if (hilo_.joinable()) hilo_.join();
    cerrar(escucha_);
}

void ProxyTcp::correr() {
    std::vector<Par> pares;
    while (!parar_ && Reloj::now() < fin_) {
        // Rebuilt each pass: entry 0 is the listener, then pair i's client at 1+2i and its server
        // at 2+2i.
        std::vector<pollfd> vigilados{{escucha_, POLLIN, 0}};
        for (const Par& par : pares) {
            vigilados.push_back({par.cliente, POLLIN, 0});
            vigilados.push_back({par.servidor, POLLIN, 0});
        }
        const int listos = ::poll(vigilados.data(), vigilados.size(), esperaHastaProximo(pares));

        // A connection is kept only when the target accepts too; otherwise the accepted side is
        // closed at once.
        if (listos > 0 && (vigilados[0].revents & POLLIN)) {
            Par nuevo;
            nuevo.cliente = ::accept4(escucha_, nullptr, nullptr, SOCK_CLOEXEC);
            nuevo.servidor = nuevo.cliente >= 0 ? conectarDestino(puertoDestino_) : -1;
            if (nuevo.servidor >= 0)
                pares.push_back(std::move(nuevo));
            else
                cerrar(nuevo);
        }
        const auto retraso = retraso_.load();
        // Only the pairs the poll watched: one accepted just now is not in it.
        const std::size_t vigiladas = (vigilados.size() - 1) / 2;
        // When poll timed out or failed, no pair is read, but due chunks are still delivered
        // below.
        for (std::size_t i = 0; listos > 0 && i < vigiladas; ++i) {
            Par& par = pares[i];
            const short desdeCliente = vigilados[1 + 2 * i].revents;
            const short desdeServidor = vigilados[2 + 2 * i].revents;
            char datos[65536];
            if (desdeCliente & (POLLIN | POLLHUP | POLLERR)) {
                const ssize_t leidos = ::recv(par.cliente, datos, sizeof datos, 0);
                const Corte corte = armado_.load();
                // The match is within a single recv, so a COMMIT split across two reads is not
                // seen.
                const bool confirma =
                    leidos > 0 && corte != Corte::Ninguno && QByteArray::fromRawData(datos, leidos).contains("COMMIT");
                // A round counts the client's first bytes after the server last spoke; respondido
                // goes back to true when the server sends.
                if (leidos > 0 && par.respondido) {
                    ++rondas_;
                    par.respondido = false;
                }
                if (leidos <= 0) {
                    cerrar(par);
                } else if (confirma) {
                    // Disarmed first, so one arming cuts one COMMIT. With TrasConfirmar, the held
                    // bytes and the COMMIT reach the server and its answer is read away, so the
                    // client never hears it; other armed cuts close without sending the COMMIT.
                    armado_ = Corte::Ninguno;
                    if (corte == Corte::TrasConfirmar &&
                        entregar(par.servidor, par.haciaServidor, Reloj::now(), true) &&
                        escribirTodo(par.servidor, datos, leidos))
                        descartarRespuesta(par.servidor);
                    cerrar(par);
                    ++cortes_;
                } else if (!pasar(par.servidor, par.haciaServidor, retraso, datos, leidos)) {
                    cerrar(par);
                }
            }
            // par.servidor is -1 here when the client side just closed the pair.
            if (par.servidor >= 0 && (desdeServidor & (POLLIN | POLLHUP | POLLERR))) {
                const ssize_t leidos = ::recv(par.servidor, datos, sizeof datos, 0);
                par.respondido = true;
                if (leidos <= 0 || !pasar(par.cliente, par.haciaCliente, retraso, datos, leidos)) cerrar(par);
            }
        }
        const auto ahora = Reloj::now();
        for (Par& par : pares) {
            if (par.cliente < 0) continue;
            if (!entregar(par.servidor, par.haciaServidor, ahora) || !entregar(par.cliente, par.haciaCliente, ahora))
                cerrar(par);
        }
        // Pairs are removed only after the indexed loop, so pair i still matched its pollfd
        // entries above.
        std::erase_if(pares, [](const Par& par) { return par.cliente < 0; });
    }
    for (Par& par : pares) cerrar(par);
}

}  // namespace prueba
