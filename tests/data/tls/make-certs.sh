#!/usr/bin/env bash
# Makes the TLS tests' certificates: a test CA, and server certificates signed by it for
# "localhost", for another name, and one long expired; and a self-signed one for
# "localhost". They run until 2125 (the expired one ended in 2001). Run it in this folder.
set -euo pipefail
cd "$(dirname "$0")"
key() { openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 -out "$1" 2>/dev/null; }

# Signs NAME.csr between two dates with the CA, or with its own key for "self": fixed
# dates, so that no clock sees one of them not valid yet.
sign() {
  local name=$1 san=$2 start=$3 end=$4 signer=${5:-ca} work
  work=$(mktemp -d)
  touch "$work/index.txt"
  cat >"$work/ca.cnf" <<CNF
[ca]
default_ca = test
[test]
database = $work/index.txt
new_certs_dir = $work
serial = $work/serial
default_md = sha256
policy = any
copy_extensions = copy
unique_subject = no
[any]
commonName = supplied
[server]
basicConstraints = CA:FALSE
subjectAltName = $san
[authority]
basicConstraints = critical,CA:TRUE
keyUsage = critical,keyCertSign,cRLSign
subjectKeyIdentifier = hash
CNF
  openssl rand -hex 8 >"$work/serial"
  local how=(-cert ca.pem -keyfile ca.key -extensions server)
  if [ "$signer" = self ]; then
    how=(-selfsign -keyfile "$name.key" -extensions "$6")
  fi
  openssl ca -batch -config "$work/ca.cnf" "${how[@]}" \
    -startdate "$start" -enddate "$end" -in "$name.csr" -out "$name.pem" -notext 2>/dev/null
  rm -rf "$work" "$name.csr"
}

key ca.key
openssl req -new -key ca.key -out ca.csr -subj "/CN=DezUzivoz test CA"
sign ca "DNS:ca.invalid" 20250101000000Z 21250101000000Z self authority

for name in localhost other expired; do
  key "$name.key"
done
openssl req -new -key localhost.key -out localhost.csr -subj "/CN=localhost"
sign localhost "DNS:localhost,IP:127.0.0.1" 20250101000000Z 21250101000000Z
openssl req -new -key other.key -out other.csr -subj "/CN=other.example"
sign other "DNS:other.example" 20250101000000Z 21250101000000Z
openssl req -new -key expired.key -out expired.csr -subj "/CN=localhost"
sign expired "DNS:localhost,IP:127.0.0.1" 20000101000000Z 20010101000000Z

key selfsigned.key
openssl req -new -key selfsigned.key -out selfsigned.csr -subj "/CN=localhost"
sign selfsigned "DNS:localhost,IP:127.0.0.1" 20250101000000Z 21250101000000Z self server
rm -f ca.key
