// The canvas as a file: its records as JSON, or as XML.
import type { LocalCanvasEdge, LocalCanvasNode } from '../../../data/functions';

const XML_ESCAPES: Readonly<Record<string, string>> = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&apos;' };

export function escapeXml(value: unknown): string {
  return String(value ?? '').replace(/[&<>"']/g, (c) => XML_ESCAPES[c]);
}

export function canvasXml(nodes: readonly LocalCanvasNode[], edges: readonly LocalCanvasEdge[]): string {
  const lines = ['<?xml version="1.0" encoding="UTF-8"?>', '<canvas>'];
  for (const node of nodes) {
    const attrs = `id="${escapeXml(node.id)}" type="${escapeXml(node.type)}" x="${escapeXml(node.position.x)}" y="${escapeXml(node.position.y)}"`;
    lines.push(`  <node ${attrs}><label>${escapeXml(node.data.label)}</label><description>${escapeXml(node.data.description)}</description></node>`);
  }
  for (const edge of edges) {
    const attrs = `id="${escapeXml(edge.id)}" source="${escapeXml(edge.source)}" target="${escapeXml(edge.target)}"`;
    lines.push(edge.label ? `  <edge ${attrs}><label>${escapeXml(edge.label)}</label></edge>` : `  <edge ${attrs}></edge>`);
  }
  lines.push('</canvas>');
  return lines.join('\n');
}

/**
 * The records themselves, not the board library's objects: those carry the
 * library's own fields (which change between its versions) and, through the
 * cards, the whole codex and scene lists.
 */
export function canvasJson(nodes: readonly LocalCanvasNode[], edges: readonly LocalCanvasEdge[]): string {
  const strip = <T extends { projectId?: string; canvasId?: string }>({ projectId: _p, canvasId: _c, ...rest }: T) => rest;
  return JSON.stringify({ nodes: nodes.map(strip), edges: edges.map(strip) }, null, 2);
}

const UNSAFE_NAME = /[\\/:*?"<>|]+/g;

/** "<project title>_canvas_<UTC date>", with the characters no file name may hold replaced. */
export function canvasExportName(projectTitle: string | null | undefined, now: Date = new Date()): string {
  const title = (projectTitle?.trim() || 'quillstead').replace(UNSAFE_NAME, '-');
  return `${title}_canvas_${now.toISOString().slice(0, 10)}`;
}
