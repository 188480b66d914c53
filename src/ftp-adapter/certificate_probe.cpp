#include "ftp-adapter/certificate_probe.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>

namespace ostrel_ftp {
namespace {

// This is the limit for each socket read and write, set as SO_RCVTIMEO and SO_SNDTIMEO in Connect.
constexpr int kStepSeconds = 30;

// A connected socket, closed however the probe ends.
struct Socket {
  int fd = -1;
  ~Socket() {
    if (fd >= 0) close(fd);
  }
};

bool Connect(const Address& address, Socket& s, std::string& error) {
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const std::string port = std::to_string(PortOf(address));
  if (int rc = getaddrinfo(address.host.c_str(), port.c_str(), &hints, &found); rc != 0) {
    error = std::string("cannot be found: ") + gai_strerror(rc);
    return false;
  }
  std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> list(found, freeaddrinfo);
  timeval limit{kStepSeconds, 0};
  // Each resolved address is tried in turn, and the first that connects is kept; a socket that
  // fails to connect is closed before the next is tried.
  for (addrinfo* a = found; a; a = a->ai_next) {
    int fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    if (connect(fd, a->ai_addr, a->ai_addrlen) == 0) {
      s.fd = fd;
      return true;
    }
    close(fd);
  }
  // errno here is that of the last failed socket or connect call.
  error = std::string("cannot be reached: ") + std::strerror(errno);
  return false;
}

// One FTP reply, its last line's code: "220-..." lines go on to "220 ...".
int ReadReply(int fd) {
  std::string line, code;
  for (;;) {
    char c;
    // Reading one byte at a time takes nothing past the reply's line end from the socket that
    // OpenSSL reads next; end of stream or a time-out gives -1.
    if (read(fd, &c, 1) != 1) return -1;
    if (c != '\n') {
      line += c;
      if (line.size() > 4096) return -1;
      continue;
    }
    // The code comes from the first line of at least three characters, and the reply ends at a
    // line starting with that code and a blank: "220-Hi\r\n220 Ready\r\n" gives 220.
    if (code.empty() && line.size() >= 3) code = line.substr(0, 3);
    if (line.size() >= 4 && line.compare(0, 3, code) == 0 && line[3] == ' ')
      return std::atoi(code.c_str());
    line.clear();
  }
}

std::string Name(X509_NAME* name) {
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
  // Clearing ASN1_STRFLGS_ESC_MSB leaves bytes above 127 unescaped, so UTF-8 text in a name is
  // printed as is.
  X509_NAME_print_ex(bio.get(), name, 0, XN_FLAG_ONELINE & ~ASN1_STRFLGS_ESC_MSB);
  char* data = nullptr;
  long n = BIO_get_mem_data(bio.get(), &data);
  // The memory BIO's bytes carry no terminating NUL, so the length is used, and a length of 0
  // gives "".
  return std::string(data, n > 0 ? static_cast<size_t>(n) : 0);
}

std::string Time(const ASN1_TIME* time) {
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
  ASN1_TIME_print(bio.get(), time);
  char* data = nullptr;
  long n = BIO_get_mem_data(bio.get(), &data);
  return std::string(data, n > 0 ? static_cast<size_t>(n) : 0);
}

std::string Digest(X509* cert, const EVP_MD* md) {
  unsigned char bytes[EVP_MAX_MD_SIZE];
  unsigned length = 0;
  if (X509_digest(cert, md, bytes, &length) != 1) return "";
  return HexPairs(bytes, length);
}

bool IsIpAddress(const std::string& host) {
  unsigned char buf[16];
  return inet_pton(AF_INET, host.c_str(), buf) == 1 || inet_pton(AF_INET6, host.c_str(), buf) == 1;
}

}  // namespace

std::string HexPairs(const unsigned char* bytes, unsigned length) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned i = 0; i < length; ++i) {
    if (i) out += ':';
    // Each byte is written high nibble first, then low: {0xAB, 0x0C} gives "AB:0C".
    out += digits[bytes[i] >> 4];
    out += digits[bytes[i] & 15];
  }
  return out;
}

std::optional<std::string> Sha256Fingerprint(const std::string& text) {
  std::string hex;
  for (char c : text) {
    if (c == ':' || c == ' ') continue;
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    hex += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  // 64 hex digits are the 32 bytes of a SHA-256 digest. Colons and blanks are dropped first, so
  // "ab cd ..." and "AB:CD:..." give the same result.
  if (hex.size() != 64) return std::nullopt;
  std::string out;
  for (size_t i = 0; i < hex.size(); i += 2) out += (i ? ":" : "") + hex.substr(i, 2);
  return out;
}

std::optional<CertificateFacts> FetchCertificate(const Address& address, const std::string& caFile,
                                                 std::string& error) {
  // Declared first, so it is destroyed last, after the SSL objects that use its descriptor.
  Socket s;
  if (!Connect(address, s, error)) return std::nullopt;
  if (address.scheme == Scheme::Explicit) {
    if (ReadReply(s.fd) != 220) {
      error = "did not greet as an FTP server";
      return std::nullopt;
    }
    const char auth[] = "AUTH TLS\r\n";
    if (write(s.fd, auth, sizeof auth - 1) != sizeof auth - 1 || ReadReply(s.fd) != 234) {
      error =
          "offers no TLS: an ftpes:// address needs a server that turns TLS on (AUTH TLS) before "
          "the login";
      return std::nullopt;
    }
  }
  std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> ctx(SSL_CTX_new(TLS_client_method()),
                                                        SSL_CTX_free);
  if (!ctx) {
    error = "cannot be checked: OpenSSL cannot start";
    return std::nullopt;
  }
  // The system's CAs are loaded in every case; caFile only adds to them.
  SSL_CTX_set_default_verify_paths(ctx.get());
  if (!caFile.empty() && SSL_CTX_load_verify_locations(ctx.get(), caFile.c_str(), nullptr) != 1) {
    error = "cannot be checked: the CA file " + caFile + " (TlsCaFile) cannot be read";
    return std::nullopt;
  }
  // Verification is judged after the handshake, so that an untrusted
  // certificate can still be shown.
  SSL_CTX_set_verify(ctx.get(), SSL_VERIFY_NONE, nullptr);
  std::unique_ptr<SSL, decltype(&SSL_free)> ssl(SSL_new(ctx.get()), SSL_free);
  SSL_set_fd(ssl.get(), s.fd);
  // SNI carries only host names, so an IP literal is sent without one.
  if (!IsIpAddress(address.host)) SSL_set_tlsext_host_name(ssl.get(), address.host.c_str());
  if (SSL_connect(ssl.get()) != 1) {
    char text[256] = "";
    ERR_error_string_n(ERR_get_error(), text, sizeof text);
    error = std::string("ended the TLS handshake") + (*text ? ": " + std::string(text) : "");
    return std::nullopt;
  }
  // The get1 call adds a reference to the certificate, which owned releases.
  X509* cert = SSL_get1_peer_certificate(ssl.get());
  if (!cert) {
    error = "sent no certificate";
    return std::nullopt;
  }
  std::unique_ptr<X509, decltype(&X509_free)> owned(cert, X509_free);
  CertificateFacts facts;
  facts.subject = Name(X509_get_subject_name(cert));
  facts.issuer = Name(X509_get_issuer_name(cert));
  facts.validFrom = Time(X509_get0_notBefore(cert));
  facts.validUntil = Time(X509_get0_notAfter(cert));
  // An IP literal is matched against the certificate's IP entries, and any other host through
  // X509_check_host.
  facts.nameMatches = IsIpAddress(address.host)
                          ? X509_check_ip_asc(cert, address.host.c_str(), 0) == 1
                          : X509_check_host(cert, address.host.c_str(), 0, 0, nullptr) == 1;
  // With SSL_VERIFY_NONE the handshake succeeds whatever the chain, but the verification result is
  // still recorded and read here; only X509_V_OK counts as trusted.
  const long verified = SSL_get_verify_result(ssl.get());
  facts.caTrusted = verified == X509_V_OK;
  if (!facts.caTrusted) facts.caProblem = X509_verify_cert_error_string(verified);
  facts.sha256 = Digest(cert, EVP_sha256());
  facts.sha1 = Digest(cert, EVP_sha1());
  // Sends the TLS close notice before the socket is closed; its result is not checked.
  SSL_shutdown(ssl.get());
  return facts;
}

}  // namespace ostrel_ftp
