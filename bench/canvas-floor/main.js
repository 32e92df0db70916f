// The floor of the canvas benchmark: the board library alone, with its own
// default nodes and edges, no application around it. The benchmark drives it
// through window.__floor.
import { ReactFlow, ReactFlowProvider, useEdgesState, useNodesState } from '@xyflow/react';
import '@xyflow/react/dist/style.css';
import { createElement as h, useEffect } from 'react';
import { flushSync } from 'react-dom';
import { createRoot } from 'react-dom/client';

let api = null;

function Board({ graph }) {
  const [nodes, setNodes, onNodesChange] = useNodesState(graph.nodes);
  const [edges, , onEdgesChange] = useEdgesState(graph.edges);
  useEffect(() => {
    api = { setPositions: (positions) => setNodes((list) => list.map((n) => ({ ...n, position: positions[n.id] ?? n.position }))) };
  }, [setNodes]);
  return h(ReactFlow, { nodes, edges, onNodesChange, onEdgesChange, fitView: true, fitViewOptions: { padding: 0.2 }, deleteKeyCode: null, panOnScroll: false });
}

const root = createRoot(document.getElementById('root'));
window.__floor = {
  mount(graph) {
    api = null;
    root.render(h(ReactFlowProvider, { key: String(Math.random()) }, h(Board, { graph })));
  },
  unmount() {
    api = null;
    root.render(null);
  },
  setPositions(positions) {
    flushSync(() => api?.setPositions(positions));
  },
};
