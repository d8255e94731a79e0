// A small static server for the browser build: serves a folder (build-web/site) with the right
// MIME types, sending a file's precompressed FILE.br or FILE.gz beside it when the browser takes
// that encoding. Every response carries the Date header the game's clock check reads.
//
//   node script/web_server.mjs [--root DIR] [--host ADDRESS] [--port N]
//
// Defaults: build-web/site, 127.0.0.1, 8080; port 0 takes a free one. Prints the address it
// serves on ("serving http://127.0.0.1:8080/") once it listens.
import { createReadStream, promises as fs } from 'node:fs';
import { createServer } from 'node:http';
import path from 'node:path';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.txt': 'text/plain; charset=utf-8',
};
// Tried in this order when the request accepts them.
const kEncodings = [
  { name: 'br', suffix: '.br' },
  { name: 'gzip', suffix: '.gz' },
];

function options(argv) {
  const chosen = { root: 'build-web/site', host: '127.0.0.1', port: 8080 };
  for (let i = 0; i < argv.length; i += 2) {
    const name = argv[i].replace(/^--/, '');
    if (!(name in chosen) || i + 1 >= argv.length) {
      throw new Error(`usage: web_server.mjs [--root DIR] [--host ADDRESS] [--port N]`);
    }
    chosen[name] = name === 'port' ? Number(argv[i + 1]) : argv[i + 1];
  }
  return chosen;
}

function accepted(header) {
  return new Set(String(header || '').split(',').map((part) => part.split(';')[0].trim()));
}

async function isFile(file) {
  try {
    return (await fs.stat(file)).isFile();
  } catch {
    return false;
  }
}

// The file a request path names inside `root`, or null: a folder's index.html, nothing outside.
async function resolve(root, urlPath) {
  let relative;
  try {
    relative = decodeURIComponent(urlPath.split('?')[0]);
  } catch {
    return null;
  }
  if (relative.endsWith('/')) relative += 'index.html';
  const file = path.join(root, path.normalize(relative));
  if (!file.startsWith(root + path.sep)) return null;
  return (await isFile(file)) ? file : null;
}

async function handle(root, request, response) {
  if (request.method !== 'GET' && request.method !== 'HEAD') {
    response.writeHead(405, { Allow: 'GET, HEAD' }).end();
    return;
  }
  const file = await resolve(root, request.url);
  if (!file) {
    response.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8' }).end('not found\n');
    return;
  }
  const headers = {
    'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
    'Cache-Control': 'no-cache', // kept, but asked again each time: a new build shows at once
    'Vary': 'Accept-Encoding',
    'X-Content-Type-Options': 'nosniff',
  };
  let sent = file;
  const takes = accepted(request.headers['accept-encoding']);
  for (const encoding of kEncodings) {
    if (takes.has(encoding.name) && (await isFile(file + encoding.suffix))) {
      sent = file + encoding.suffix;
      headers['Content-Encoding'] = encoding.name;
      break;
    }
  }
  const stat = await fs.stat(sent);
  headers['Last-Modified'] = stat.mtime.toUTCString();
  if (request.headers['if-modified-since'] === headers['Last-Modified']) {
    response.writeHead(304, headers).end();
    return;
  }
  headers['Content-Length'] = stat.size;
  response.writeHead(200, headers);
  if (request.method === 'HEAD') {
    response.end();
    return;
  }
  createReadStream(sent).pipe(response);
}

const chosen = options(process.argv.slice(2));
const root = path.resolve(chosen.root);
const server = createServer((request, response) => {
  handle(root, request, response).catch((error) => {
    response.writeHead(500).end();
    console.error(`web_server: ${request.url}: ${error.message}`);
  });
});
server.listen(chosen.port, chosen.host, () => {
  const { port } = server.address();
  const shown = chosen.host.includes(':') ? `[${chosen.host}]` : chosen.host;
  console.log(`serving http://${shown}:${port}/`);
});
