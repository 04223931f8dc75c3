#!/usr/bin/env python3
"""Reads the Agones fleet as YAML with Agones' fields and the Pterodactyl egg as
JSON with PTDL_v2's fields, and checks that both give the server what the
image's entry reads. A field Agones does not know would be dropped without a
word by Kubernetes, and an egg the panel cannot read is refused at its import,
so both are checked here, key by key.

manifests_test.py FLEET EGG ENTRY
"""
import json
import re
import sys

try:
    import yaml
except ImportError:
    print("SKIPPED: python3-yaml is not installed")
    sys.exit(77)

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
    return condition


def known_keys(mapping, allowed, where):
    if check(isinstance(mapping, dict), f"{where} is a mapping"):
        unknown = set(mapping) - set(allowed)
        check(not unknown, f"{where} has no fields Agones does not know: {sorted(unknown)}")


def whole_number(value, where, least=0):
    check(isinstance(value, int) and not isinstance(value, bool) and value >= least,
          f"{where} is a whole number from {least}: {value!r}")


def check_fleet(fleet, entry_variables):
    check(fleet.get("apiVersion") == "agones.dev/v1", "the fleet's apiVersion is agones.dev/v1")
    check(fleet.get("kind") == "Fleet", "its kind is Fleet")
    check(bool(fleet.get("metadata", {}).get("name")), "it has a name")
    spec = fleet.get("spec", {})
    known_keys(spec, {"replicas", "scheduling", "strategy", "template", "allocationOverflow",
                      "priorities"}, "Fleet spec")
    whole_number(spec.get("replicas"), "replicas")
    check(spec.get("scheduling", "Packed") in ("Packed", "Distributed"), "scheduling")
    template = spec.get("template", {})
    known_keys(template, {"metadata", "spec"}, "Fleet template")
    server = template.get("spec", {})
    known_keys(server, {"container", "ports", "health", "sdkServer", "template", "players",
                        "counters", "lists", "eviction"}, "GameServer spec")

    ports = server.get("ports", [])
    for port in ports:
        known_keys(port, {"name", "range", "portPolicy", "container", "containerPort",
                          "hostPort", "protocol"}, f"port {port.get('name')}")
        check(port.get("portPolicy") in ("Dynamic", "Static", "Passthrough", "None"),
              f"port {port.get('name')}: portPolicy")
        check(port.get("protocol", "UDP") in ("UDP", "TCP", "TCPUDP"),
              f"port {port.get('name')}: protocol")
        whole_number(port.get("containerPort"), f"port {port.get('name')}: containerPort", 1)
    by_name = {port.get("name"): port for port in ports}
    game, query = by_name.get("game", {}), by_name.get("query", {})
    check(game.get("containerPort") == 7777 and game.get("protocol") == "UDP",
          "the game port is 7777/UDP")
    check(query.get("containerPort") == 7787 and query.get("protocol") == "UDP",
          "the query port is the game port + 10, UDP")

    health = server.get("health", {})
    known_keys(health, {"disabled", "initialDelaySeconds", "periodSeconds", "failureThreshold"},
               "health")
    check(health.get("disabled") is False, "health checking is on")
    for key in ("initialDelaySeconds", "periodSeconds", "failureThreshold"):
        whole_number(health.get(key), f"health {key}", 1)

    pod = server.get("template", {}).get("spec", {})
    containers = {c.get("name"): c for c in pod.get("containers", [])}
    container = containers.get(server.get("container"))
    if check(container is not None, "the GameServer's container is in the pod"):
        check(bool(container.get("image")), "the container names its image")
        requests = container.get("resources", {}).get("requests", {})
        check("cpu" in requests and "memory" in requests, "the container requests CPU and memory")
        for variable in container.get("env", []):
            name = variable.get("name", "")
            check(not name.startswith("ZARN_") or name in entry_variables,
                  f"the image's entry reads {name}")
    check(pod.get("securityContext", {}).get("runAsNonRoot") is True, "the pod runs as no root")


def check_egg(egg, entry_variables):
    check(egg.get("meta", {}).get("version") == "PTDL_v2", "the egg's meta.version is PTDL_v2")
    for key in ("name", "author", "description", "startup"):
        check(isinstance(egg.get(key), str) and egg[key], f"the egg has its {key}")
    images = egg.get("docker_images", {})
    check(isinstance(images, dict) and images and
          all(isinstance(k, str) and isinstance(v, str) and v for k, v in images.items()),
          "docker_images maps names to images")
    startup = egg.get("startup", "")
    check(startup.startswith("hostdeck-cli launch --foreground"),
          "the startup line runs hostdeck-cli launch --foreground")

    config = egg.get("config", {})
    for key in ("files", "startup", "logs"):
        try:
            check(isinstance(json.loads(config.get(key)), dict), f"config.{key} holds a JSON object")
        except (TypeError, ValueError):
            check(False, f"config.{key} is JSON text, as PTDL_v2 keeps it")
    try:
        done = json.loads(config.get("startup", "")).get("done")
        check(isinstance(done, str) and done, "config.startup names the done text")
    except (TypeError, ValueError, AttributeError):
        pass
    check(config.get("stop") == "^C", "the stop is ^C")
    installation = egg.get("scripts", {}).get("installation", {})
    check(all(isinstance(installation.get(key), str) and installation[key]
              for key in ("script", "container", "entrypoint")),
          "scripts.installation has its script, container and entrypoint")

    reserved = {"SERVER_MEMORY", "SERVER_IP", "SERVER_PORT", "ENV", "HOME", "USER", "STARTUP",
                "SERVER_UUID", "UUID"}
    names = []
    for variable in egg.get("variables", []):
        name = variable.get("env_variable", "")
        names.append(name)
        check(set(variable) == {"name", "description", "env_variable", "default_value",
                                "user_viewable", "user_editable", "rules", "field_type"},
              f"variable {name} has PTDL_v2's fields")
        check(re.fullmatch(r"\w{1,255}", name) and name not in reserved,
              f"variable {name} is a name the panel takes")
        check(isinstance(variable.get("default_value"), str), f"variable {name}: default_value")
        check(isinstance(variable.get("rules"), str) and variable["rules"], f"variable {name}: rules")
        check(isinstance(variable.get("user_viewable"), bool) and
              isinstance(variable.get("user_editable"), bool), f"variable {name}: the flags")
        check(not name.startswith("ZARN_") or name in entry_variables,
              f"the image's entry reads {name}")
    check(len(names) == len(set(names)), "each variable once")
    for wanted in ("ZARN_TITLE", "ZARN_MAP", "ZARN_MODE", "ZARN_PLAYERS", "ZARN_POINTS_LIMIT",
                   "ZARN_TIME_LIMIT", "ZARN_ACCOUNT", "ZARN_ACCOUNT_PASSWORD",
                   "ZARN_SERVER_PASSWORD", "ZARN_ADMIN_PASSWORD"):
        check(wanted in names, f"the egg has the variable {wanted}")
    for used in re.findall(r"{{(\w+)}}", startup):
        check(used in names or used in reserved, f"the startup line's {{{{{used}}}}} is known")
    check("{{SERVER_PORT}}" in startup, "the game port is the allocation's")


def main():
    fleet_path, egg_path, entry_path = sys.argv[1:4]
    with open(entry_path, encoding="utf-8") as entry:
        entry_variables = set(re.findall(r"\b(ZARN_[A-Z_]+)\b", entry.read()))
    with open(fleet_path, encoding="utf-8") as fleet:
        check_fleet(yaml.safe_load(fleet), entry_variables)
    with open(egg_path, encoding="utf-8") as egg:
        check_egg(json.load(egg), entry_variables)
    for failure in failures:
        print(f"FAILED: {failure}")
    print(f"{fleet_path} and {egg_path}: {'fine' if not failures else 'not fine'}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
